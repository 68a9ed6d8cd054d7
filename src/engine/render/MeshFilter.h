// Which mesh an object shows.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Cloneable<MeshFilter> {
public:
    MeshRef sharedMesh;
};

} // namespace engine
