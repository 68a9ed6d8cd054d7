// Where the camera must stand so that a box of the model fills a given area of the screen.
#pragma once

#include "engine/ui/UIRect.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mt {

class ViewFit {
public:
    // An axis-aligned box in world units.
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        glm::vec3 Center() const { return (min + max) * 0.5f; }
        glm::vec3 Size() const { return max - min; }
    };
    // A camera pose: world position and the pitch (degrees about x, positive looks down).
    struct Pose {
        glm::vec3 position{0.0f};
        float pitch = 0.0f;
    };

    // The nearest pose, looking along +z tilted down by `pitch`, from which every corner of
    // `fit` lies inside `area` (screen pixels from the bottom left) with `focus` seen at the
    // area's centre, for a camera of this vertical field of view on a screen of this size.
    static Pose Frame(glm::vec3 focus, const Box& fit, float pitch, float fieldOfView, glm::vec2 screen,
                      const engine::UIRect& area);

    // The camera-space shift (x right, y up) that keeps the world point seen at `pixel`, at
    // `depth` in front of the camera, at that pixel when the field of view changes from
    // `before` to `after`: zooming about that point instead of the screen's centre.
    static glm::vec2 ZoomShift(glm::vec2 pixel, float depth, float before, float after, glm::vec2 screen);

    // The pitch that shows a part whose box is flat (much wider or deeper than tall) from a
    // little above, so it is not seen edge-on as a single row of marbles; 0 for any other part.
    static float PitchFor(const Box& part);

    static constexpr float kFlatPitch = 22.0f;
    // A part counts as flat when its height is below this share of its depth.
    static constexpr float kFlatShare = 0.25f;
};

} // namespace mt
