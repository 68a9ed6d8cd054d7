// The bucket row of the colouring screen.
#include "core/ColorBucketController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace mt {

// Switches the whole row off, then fills one bucket per key in order. The first key without a
// bucket or a group ends the work with false: buckets already filled stay visible, but none is
// clicked.
bool ColorBucketController::ShowColorBucket(const std::shared_ptr<MarbleGroups>& marbleValues,
                                            const std::vector<int>& listKey) {
    for (const auto& bucket : ColorBucket)
        if (ItemColorBucket* b = bucket.Get()) b->GetGameObject().SetActive(false);
    // The callback holds a handle instead of a bare this and tests it before use, as a bucket may
    // call back after the controller is gone.
    engine::Handle<ColorBucketController> self(this);
    for (std::size_t i = 0; i < listKey.size(); ++i) {
        ItemColorBucket* bucket = i < ColorBucket.size() ? ColorBucket[i].Get() : nullptr;
        // With no map the iterator is a mere placeholder; the test below checks marbleValues
        // before comparing it.
        const auto group = marbleValues ? marbleValues->find(listKey[i]) : MarbleGroups::iterator{};
        if (bucket == nullptr || !marbleValues || group == marbleValues->end()) {
            engine::Log::Error("list key:{}", listKey.size());
            engine::Log::Error("marbleValues :{}", marbleValues ? marbleValues->size() : 0);
            engine::Log::Error("doi tuong này là:{}", i);
            engine::Log::Error("ColorBucketController: no bucket {} for colour number {} (the row has {})", i,
                               listKey[i], ColorBucket.size());
            return false;
        }
        bucket->GetGameObject().SetActive(true);
        // The bucket keeps the part's own group alive and reads it in place.
        bucket->SetUp(listKey[i], std::shared_ptr<const std::vector<int>>(marbleValues, &group->second), [self] {
            if (self) self->ChangeColorBucket();
        });
    }
    ChangeColorBucket();
    return true;
}

// Clicks the first bucket in row order that has marbles left: quantities 0, 3, 5 choose the
// second. With none left it does nothing.
void ColorBucketController::ChangeColorBucket() {
    for (const auto& bucket : ColorBucket) {
        ItemColorBucket* b = bucket.Get();
        if (b && b->Quantity > 0) {
            b->BtnOnClick();
            return;
        }
    }
}

void ColorBucketController::ResetBucket() {
    for (const auto& bucket : ColorBucket)
        if (ItemColorBucket* b = bucket.Get()) b->Quantity = 0;
}

void ColorBucketController::OnCloned(const engine::CloneMap& map) {
    for (auto& bucket : ColorBucket)
        bucket = map.Remap(bucket);
}

} // namespace mt
