// The background colour panel of the colouring screen: save, close or reset the picked colour.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

namespace engine {
class ColorPicker;
class GameObject;
class Transform;
} // namespace engine

namespace mt {

class PopupUIGamePlay;

// Lives on the picker's own object, which is the panel the HUD shows; the dimmed backdrop and
// the rounded frame behind the picker (frame) come and go with it.
class ColorController : public engine::Component {
public:
    static constexpr glm::vec4 kDefaultColor{209.0f / 255.0f, 226.0f / 255.0f, 253.0f / 255.0f, 1.0f};

    engine::Handle<engine::ColorPicker> picker;
    engine::Handle<PopupUIGamePlay> uiGamePlay;
    engine::Handle<engine::GameObject> frame;

    void OnEnable() override;
    void OnDisable() override;

    void BtnSave();
    void BtnClose();
    void BtnDefault();

    // The panel (hidden) on a layer of its own under the canvas; the picker starts on the
    // default colour. The picker's object is the returned component's object.
    static ColorController* Build(engine::Transform* canvas);

private:
    void ResumePlay() const;
    void ShowModel() const;
    void ShowInput() const;
    static void AskInterstitial();
};

} // namespace mt
