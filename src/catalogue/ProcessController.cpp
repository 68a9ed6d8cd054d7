// Progress bar: accumulation, redraw of the percentage and segments, interstitials per quarter.
#include "catalogue/ProcessController.h"

#include "ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace mt {

namespace {

constexpr int kSegments = 4;

// The quarter stage a progress falls in and how many segments it draws; the stage below a
// quarter is "keep the previous one".
struct Stage {
    int segments;
    int number;
};

Stage StageFor(float fill, int previous) {
    if (fill >= 0.75f) return {4, 3};
    if (fill >= 0.5f) return {3, 2};
    if (fill >= 0.25f) return {2, 1};
    return {1, previous};
}

} // namespace

void ProcessController::UpdateProcess(float value) {
    FillAmount += value;
    const int old = number;
    if (FillAmount >= 1.0f) FillAmount = 1.0f;
    const Stage stage = StageFor(FillAmount, number);
    ShowCompleteProgress(stage.segments, true);
    number = stage.number;
    if (old < number && asksForInterstitials) RequestInterstitial();
}

void ProcessController::ResetUI() {
    FillAmount = 0.0f;
    number = 0;
    if (engine::Image* image = imgProcess.Get()) image->SetFillAmount(0.0f);
    if (engine::Text* text = txtProcess.Get()) text->SetText("0%");
    ShowCompleteProgress(kSegments, false);
}

void ProcessController::ShowCompleteProgress(int segments, bool state) {
    // Truncation toward zero of the single-precision product: 0.376 reads 37%.
    const int percent = static_cast<int>(FillAmount * 100.0f);
    if (engine::Text* text = txtProcess.Get()) text->SetText(std::to_string(percent) + "%");
    if (listProcess.empty()) return;
    for (int i = 0; i < segments && i < static_cast<int>(listProcess.size()); ++i) {
        engine::Image* segment = listProcess[static_cast<std::size_t>(i)].Get();
        if (segment == nullptr) continue;
        segment->GetGameObject().SetActive(state);
        segment->SetFillAmount((FillAmount - 0.25f * static_cast<float>(i)) * 4.0f);
    }
}

void ProcessController::RequestInterstitial() {
    // Nothing waits for the advertisement, so every request shares one empty continuation.
    static const std::function<void()> nothingToContinue = [] {};
    // Without the service objects (a bare test scene) there is no one to ask.
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial(nothingToContinue, "", false);
}

void ProcessController::OnCloned(const engine::CloneMap& map) {
    imgProcess = map.Remap(imgProcess);
    txtProcess = map.Remap(txtProcess);
    for (auto& segment : listProcess)
        segment = map.Remap(segment);
}

} // namespace mt
