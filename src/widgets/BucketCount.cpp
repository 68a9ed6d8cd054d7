// Keeping a bucket's count on show.
#include "widgets/BucketCount.h"

#include "core/ItemColorBucket.h"
#include "engine/ui/Text.h"

#include <string>

namespace mt {

// Each late update compares the bucket's Quantity with the number last written and touches the
// label only when they differ; shown_ starts at -1, so a first count of 0 is still written.
void BucketCount::LateUpdate() {
    const ItemColorBucket* source = bucket.Get();
    engine::Text* text = label.Get();
    if (source == nullptr || text == nullptr || source->Quantity == shown_) return;
    shown_ = source->Quantity;
    text->SetText(std::to_string(shown_));
}

} // namespace mt
