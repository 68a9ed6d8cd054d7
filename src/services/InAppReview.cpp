// The review routine over the store review service.
#include "services/InAppReview.h"

#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "platform/StoreReviewService.h"

#include <memory>
#include <optional>

namespace mt {

namespace {
// Shared with the service's continuations, which may outlive a routine stopped with its host.
struct ReviewState {
    bool requested = false;
    std::optional<platform::ReviewFlow> flow;
    bool launched = false;
};
} // namespace

void InAppReview::Awake() { Instance = this; }

void InAppReview::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

engine::Routine InAppReview::RequestReview() {
    platform::StoreReviewService* store = platform::StoreReviewService::Current();
    if (store == nullptr) co_return;
    auto state = std::make_shared<ReviewState>();
    store->RequestReviewFlow([state](std::optional<platform::ReviewFlow> flow) {
        state->flow = flow;
        state->requested = true;
    });
    // Named waits: g++ 12 destroys a lambda-holding temporary in a co_await expression twice.
    const engine::WaitUntil requested{[state] { return state->requested; }};
    co_await requested;
    if (!state->flow) {
        engine::Log::Info("In-app review: the store gave no review flow");
        co_return;
    }
    store = platform::StoreReviewService::Current();
    if (store == nullptr) co_return;
    store->LaunchReviewFlow(*state->flow, [state](bool) { state->launched = true; });
    const engine::WaitUntil launched{[state] { return state->launched; }};
    co_await launched;
}

} // namespace mt
