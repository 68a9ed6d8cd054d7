// The bucket row: one bucket per colour number of the chosen part, and the choice of the next one.
#pragma once

#include "core/DataPartChoose.h"
#include "core/ItemColorBucket.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace mt {

class ColorBucketController : public engine::Cloneable<ColorBucketController> {
public:
    std::vector<engine::Handle<ItemColorBucket>> ColorBucket; // screen order

    // Fills the row for the chosen part and chooses its first bucket with marbles left. False
    // (logged) when the part has more numbers than the row has buckets: then nothing is chosen.
    bool ShowColorBucket(const std::shared_ptr<MarbleGroups>& marbleValues, const std::vector<int>& listKey);
    void ChangeColorBucket();
    void ResetBucket();

    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace mt
