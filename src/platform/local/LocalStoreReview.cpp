// The in-game review sheet standing in for the store's.
#include "platform/local/LocalStoreReview.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Network.h"
#include "platform/local/EventLog.h"
#include "platform/local/LocalUi.h"
#include "platform/local/MainThreadQueue.h"

namespace platform {

namespace {
// Runs a store review in two steps: a request hands out a numbered flow, and a launch spends it to
// put up a sheet with two buttons. Either button leads to CloseSheet, which removes the sheet,
// logs the outcome and answers the launch. Answers go through MainThreadQueue, so no callback runs
// inside the call that caused it.
constexpr int kSortingOrder = 950;
}

void LocalStoreReview::RequestReviewFlow(std::function<void(std::optional<ReviewFlow>)> done) {
    std::optional<ReviewFlow> flow;
    if (Network::IsReachable()) {
        // Counting starts at 1, which leaves 0 to mean no grant. A newer request replaces the
        // token, so an older flow is then refused.
        granted_ = ++lastToken_;
        flow = ReviewFlow{granted_};
    }
    MainThreadQueue::Current().Post(alive_, [done = std::move(done), flow] {
        if (done) done(flow);
    });
}

void LocalStoreReview::LaunchReviewFlow(const ReviewFlow& flow, std::function<void(bool)> done) {
    // A refusal leaves granted_ alone: a flow turned down because a sheet is up can be launched
    // once that sheet closes.
    if (flow.token == 0 || flow.token != granted_ || SheetShown()) {
        MainThreadQueue::Current().Post(alive_, [done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    granted_ = 0; // a flow is good for one launch
    onClosed_ = std::move(done);
    engine::GameObject* root = LocalUi::Screen("ReviewSheet", kSortingOrder);
    LocalUi::Panel(*root, "ReviewBackdrop", UiPlace::Fill(), {0.0f, 0.0f, 0.0f, 0.5f});
    engine::GameObject& card =
        LocalUi::Panel(*root, "ReviewCard", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 220.0f}, {680.0f, 400.0f}},
                       {0.97f, 0.97f, 0.97f, 1.0f})
            ->GetGameObject();
    LocalUi::Label(card, "ReviewTitle", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {620.0f, 120.0f}},
                   "Enjoying Marbletint?\nTell others what you think.", 30)
        ->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    // The sheet's root survives scene loads and can outlive this service, so the buttons test the
    // token before touching `this`.
    std::weak_ptr<const int> alive = alive_;
    LocalUi::Button(card, kSubmitButton, {{0.5f, 0.0f}, {0.5f, 0.0f}, {150.0f, 80.0f}, {260.0f, 90.0f}}, "Submit",
                    [this, alive] {
                        if (!alive.expired()) CloseSheet("review_submitted");
                    });
    LocalUi::Button(card, kDismissButton, {{0.5f, 0.0f}, {0.5f, 0.0f}, {-150.0f, 80.0f}, {260.0f, 90.0f}}, "Not now",
                    [this, alive] {
                        if (!alive.expired()) CloseSheet("review_dismissed");
                    });
    sheet_ = root;
}

void LocalStoreReview::CloseSheet(const char* outcome) {
    if (engine::GameObject* sheet = sheet_.Get()) engine::GameObject::Destroy(sheet);
    sheet_ = {};
    log_.Append("store_review", outcome);
    // Emptying onClosed_ makes the answer go out once. It is true for both buttons; only the log
    // tells them apart.
    MainThreadQueue::Current().Post(alive_, [done = std::exchange(onClosed_, {})] {
        if (done) done(true);
    });
}

} // namespace platform
