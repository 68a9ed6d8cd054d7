// The number on a colour bucket: how many marbles of its colour are still waiting.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace mt {

class ItemColorBucket;

class BucketCount : public engine::Component {
public:
    engine::Handle<ItemColorBucket> bucket;
    engine::Handle<engine::Text> label;

    void LateUpdate() override;

private:
    int shown_ = -1;
};

} // namespace mt
