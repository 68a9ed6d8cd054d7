// Two rows of the settings panel for the reading aids: numbers on marbles (a switch) and the colour-blind aid (a button
// that steps through its choices).
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace mt {

// Each press stores the new choice (ViewAidPrefs) at once; the aids on the colouring screen
// follow the stored choice themselves. The rows show the stored choices whenever the panel is
// enabled.
class ViewAidSettings : public engine::Component {
public:
    static constexpr const char* kNumbersButton = "btnNumbers";
    static constexpr const char* kColourAidButton = "btnColourAid";

    engine::Handle<engine::Button> btnNumbers;
    engine::Handle<engine::Button> btnColourAid;
    engine::Handle<engine::Text> txtColourAid;

    void Awake() override;
    void OnEnable() override;

    void EventBtnNumbers();
    void EventBtnColourAid();

    // The two rows in the panel's card, the first at y (reference pixels from the card's middle),
    // the second one row spacing below it.
    static ViewAidSettings* Build(engine::GameObject& card, float y, float rowSpacing);

private:
    void ShowChoices();
};

} // namespace mt
