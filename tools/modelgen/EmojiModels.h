// The emoji models: a round yellow face with depth, and the features that tell them apart.
#pragma once

#include "BuiltModel.h"

namespace modelgen {

class EmojiModels {
public:
    static BuiltModel Cool();
    static BuiltModel Kissing();
    static BuiltModel Laugh();

private:
    static VoxelGrid Face();
};

} // namespace modelgen
