// The store's in-app review: request a review flow, then launch it.
#pragma once

#include "platform/Installable.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// A granted flow, good for one launch.
struct ReviewFlow {
    std::uint64_t token = 0;
};

// Both continuations run on the main thread at a later frame; the store decides whether a sheet
// really shows, and says nothing about what the player chose.
class StoreReviewService : public Installable<StoreReviewService> {
public:
    StoreReviewService() = default;
    virtual ~StoreReviewService() = default;

    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewFlow>)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewFlow& flow, std::function<void(bool launched)> done) = 0;
};

} // namespace platform
