// The store review on this machine: a review sheet drawn over the game.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/GameObject.h"
#include "platform/StoreReviewService.h"

#include <memory>

namespace platform {

class EventLog;

// A flow is granted at the next frame while online; launching it shows the sheet, and the launch
// completes once the player submits or dismisses it. The store never says which.
class LocalStoreReview : public StoreReviewService {
public:
    static constexpr const char* kSubmitButton = "BtnReviewSubmit";
    static constexpr const char* kDismissButton = "BtnReviewNotNow";

    explicit LocalStoreReview(EventLog& log) : log_(log) {}

    void RequestReviewFlow(std::function<void(std::optional<ReviewFlow>)> done) override;
    void LaunchReviewFlow(const ReviewFlow& flow, std::function<void(bool launched)> done) override;

    bool SheetShown() const { return sheet_.Get() != nullptr; }

private:
    void CloseSheet(const char* outcome);

    EventLog& log_;
    std::uint64_t granted_ = 0;
    std::uint64_t lastToken_ = 0;
    engine::Handle<engine::GameObject> sheet_;
    std::function<void(bool)> onClosed_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace platform
