// Sizes every prepared model and the bucket row agree on, whatever built the model.
#pragma once

namespace mt {

class CatalogueLimits {
public:
    // The longest side of every prepared model's box, in model units: a model of 17 voxels and
    // one of 46 stand equally big in the view, so the camera, launch points and flying marbles
    // all work at one scale.
    static constexpr float kStandardSize = 4.0f;
    // The bucket row's length: no part may have more colour numbers.
    static constexpr int kBucketRowLength = 10;
};

} // namespace mt
