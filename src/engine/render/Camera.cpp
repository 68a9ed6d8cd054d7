// Camera settings, kept within what a perspective projection can be built from.
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

void Camera::SetFieldOfView(float degrees) {
    // 0 and 180 degrees give a degenerate projection: the angle stays strictly between them.
    fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f);
}

} // namespace engine
