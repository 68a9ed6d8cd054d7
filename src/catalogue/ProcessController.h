// The progress display of one model: a percentage label and a bar of four quarter segments.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiKit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace mt {

// Besides drawing, the colouring screen's bar asks for an interstitial each time the progress
// rises into a higher quarter, so a bar that only accumulates asks at most three times between
// two resets; a tile's bar only draws.
// Copyable from a template (every selection tile carries one).
class ProcessController : public engine::Cloneable<ProcessController> {
public:
    // The bar's object is named "ProcessController"; built as template objects when asTemplate.
    // place.size is the whole bar's size (track and label); fontSize sizes the label.
    static ProcessController* Build(engine::GameObject& parent, const engine::UiPlace& place, int fontSize,
                                    bool asTemplate);
    // An element with a rect transform, a template object or a scene object.
    static engine::GameObject* Node(engine::Transform* parent, const std::string& name, const engine::UiPlace& place,
                                    bool asTemplate);

    engine::Handle<engine::Image> imgProcess;               // background fill, emptied on reset
    engine::Handle<engine::Text> txtProcess;                // "37%"
    std::vector<engine::Handle<engine::Image>> listProcess; // the four quarter segments, first to last
    float FillAmount = 0.0f;                                // accumulated progress, capped at 1 from above
    // The colouring screen's bar paces interstitials; a tile's bar only shows stored progress.
    bool asksForInterstitials = true;

    // Adds value to the progress and redraws; may ask for an interstitial.
    void UpdateProcess(float value);
    // Progress back to 0, segments hidden and empty, "0%".
    void ResetUI();

    void OnCloned(const engine::CloneMap& map) override;

private:
    void ShowCompleteProgress(int number, bool state);
    void RequestInterstitial();

    int number = 0; // the quarter stage last reached, 0 to 3
};

} // namespace mt
