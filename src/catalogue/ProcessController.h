// The progress display of one model: a percentage label and a bar of four quarter segments.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace mt {

// Besides drawing, the colouring screen's bar asks for an interstitial each time the progress
// rises into a higher quarter, so a bar that only accumulates asks at most three times between
// two resets; a tile's bar only draws.
// Copyable from a template (every selection tile carries one).
class ProcessController : public engine::Cloneable<ProcessController> {
public:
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
