// The list of labels on the scene, with a version that moves only when the list does.
#include "engine/render/ScreenLabels.h"

#include "engine/scene/World.h"

namespace engine {

void ScreenLabels::Set(std::vector<ScreenLabel> labels) {
    if (labels == labels_) return;
    labels_ = std::move(labels);
    ++version_;
}

ScreenLabels& ScreenLabels::Current() { return World::Current().GetSystem<ScreenLabels>(); }

} // namespace engine
