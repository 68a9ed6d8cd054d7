// The store's in-app review: request a review flow and, when granted, launch it.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace mt {

// The rating prompt starts RequestReview on this component and never waits for it; a refused
// request or a failed launch simply ends the routine.
class InAppReview : public engine::Cloneable<InAppReview> {
public:
    static inline engine::Handle<InAppReview> Instance;

    void Awake() override;
    void OnDestroy() override;

    engine::Routine RequestReview();
};

} // namespace mt
