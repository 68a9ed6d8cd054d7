// The daily gift popup: 600 gold for a rewarded ad, 200 for no thanks, nothing for close; each exit records the day.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace mt {

// It opens by itself at the first start of each new local day: on its first frame it hides
// again when the stored "Year" and "Date" are today, and otherwise hides the no-thanks button
// and reveals it 3 s later.
class PopupDaily : public engine::Component {
public:
    static constexpr int kGoldWatchAds = 600;
    static constexpr int kGoldNoThank = 200;
    static constexpr float kNoThanksDelaySeconds = 3.0f;

    engine::Handle<engine::Button> BtnWatchAds;
    engine::Handle<engine::Button> BtnNoThank;
    engine::Handle<engine::Button> BtnClose;

    void Awake() override;
    void Start() override;

    void OnClickBtnWatchAds();
    void OnClickBtnNoThank();
    void OnClickBtnClose();
    engine::Routine ShowBtnNoThanks();

    // Whether the stored day of the last visit is not today (or none is stored).
    static bool IsNewDay();

    // The popup on a layer of its own under the canvas, active so it can decide on its first frame.
    static PopupDaily* Build(engine::Transform* canvas);

private:
    static void SaveDate();
    static void AddCoin(int balance, int gold);
    void Leave();
};

} // namespace mt
