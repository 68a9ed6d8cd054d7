// A marker placed at the centre of the part being coloured, or half-way down to the first part.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace mt {

class FindCenteroidPoint : public engine::Cloneable<FindCenteroidPoint> {
public:
    engine::Handle<engine::GameObject> _pointParent; // the last part whose centre was computed
    glm::vec3 vecTop{0.0f};                          // centre of the last part given to SetPostionPartN
    glm::vec3 vecBelow{0.0f};                        // centre of the last first part

    // The marker goes to the first part's centre.
    void SetPostionPart0(engine::GameObject* pointParent);
    // The marker goes half-way between the first part's centre and this part's centre.
    void SetPostionPartN(engine::GameObject* pointParent);

private:
    // Mean world position of the part's direct children (its marbles).
    glm::vec3 GetCenterPart(engine::GameObject* pointParent);
};

} // namespace mt
