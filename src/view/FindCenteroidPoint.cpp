// Centre marker of the part being coloured: mean of the part's marbles, or half-way to the first part.
#include "view/FindCenteroidPoint.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace mt {

void FindCenteroidPoint::SetPostionPart0(engine::GameObject* pointParent) {
    vecBelow = GetCenterPart(pointParent);
    GetTransform().SetPosition(vecBelow);
}

void FindCenteroidPoint::SetPostionPartN(engine::GameObject* pointParent) {
    vecTop = GetCenterPart(pointParent);
    GetTransform().SetPosition((vecTop + vecBelow) * 0.5f);
}

glm::vec3 FindCenteroidPoint::GetCenterPart(engine::GameObject* pointParent) {
    _pointParent = pointParent;
    if (pointParent == nullptr) {
        engine::Log::Error("no part to centre on");
        return GetTransform().Position();
    }
    const engine::Transform& part = pointParent->GetTransform();
    if (part.ChildCount() == 0) {
        // A part without marbles has no mean; its own position is the nearest thing to a centre.
        engine::Log::Warn("part {} has no marbles to centre on", pointParent->Name());
        return part.Position();
    }
    glm::vec3 sum(0.0f);
    for (const engine::Transform* marble : part.Children())
        sum += marble->Position();
    return sum / static_cast<float>(part.ChildCount());
}

} // namespace mt
