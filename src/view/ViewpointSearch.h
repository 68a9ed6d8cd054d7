// Choosing how to turn the model and zoom the camera so that one marble shows clear of the others, in the free part of
// the screen.
#pragma once

#include "engine/physics/Ray.h"
#include "engine/ui/UIRect.h"
#include "view/ZoomInZoomOut.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>

namespace mt {

// The model only ever turns about the pivot (as a drag turns it), and the camera only zooms,
// so a viewpoint is a model pose plus a field of view. Poses are searched on a grid of turns
// (about the world up axis, then the world right axis) away from the model's upright rest pose,
// so the model never ends upside down or rolled. Each pose is scored by how far the model has to
// turn from where it is, how squarely the marble faces the camera, and how near the middle of
// the screen it lands; the best pose from which the ray to the marble is clear wins.
//
// Clearness is asked of the physics world as it stands: turning the model by R about the pivot
// and looking from the camera is the same as leaving the model where it is and looking from the
// camera turned by R's inverse, so no transform is touched while searching.
class ViewpointSearch {
public:
    static constexpr float kStepDegrees = 15.0f;
    // The zoom stays within the pinch's range.
    static constexpr float kMinFieldOfView = ZoomInZoomOut::kMinFieldOfView;
    static constexpr float kMaxFieldOfView = ZoomInZoomOut::kMaxFieldOfView;

    struct Stage {
        glm::mat4 modelNow{1.0f};    // the model's local-to-world matrix now
        glm::mat4 modelAtRest{1.0f}; // the same at its rest pose (the reset view)
        glm::vec3 pivot{0.0f};       // world point every turn goes about
        glm::vec3 cameraPosition{0.0f};
        glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec2 screenSize{720.0f, 1280.0f};
        engine::UIRect aimArea;     // pixels from the bottom left where the marble may land
        float marblePixels = 56.0f; // the diameter the zoom aims for
    };

    struct Target {
        glm::vec3 local{0.0f};               // the marble's centre in the model's own space
        glm::vec3 normal{0.0f, 0.0f, -1.0f}; // its outward direction in the model's own space
        float radius = 0.5f;                 // world units
    };

    struct Viewpoint {
        glm::mat4 model{1.0f};                      // the model's local-to-world matrix there
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // the model's world rotation there
        glm::vec3 position{0.0f};                   // the model's world position there
        float fieldOfView = 60.0f;
        glm::vec2 screen{0.0f}; // where the marble lands, pixels from the bottom left
        float cost = 0.0f;
    };

    // Whether a world ray, cast in the scene as it stands, reaches the marble first within the
    // distance.
    using ClearRay = std::function<bool(const engine::Ray&, float)>;

    // The best clear viewpoint, or nothing when every pose of the grid hides the marble or
    // cannot show it inside the aim area.
    static std::optional<Viewpoint> Find(const Stage& stage, const Target& target, const ClearRay& clear);

    // Whether the marble shows clear and inside the aim area from where things stand now.
    static bool SeenNow(const Stage& stage, const Target& target, float fieldOfView, const ClearRay& clear);

    // Where a world point shows for a camera at that pose and field of view, pixels from the
    // bottom left, and its depth along the camera's forward axis.
    static glm::vec3 Project(const Stage& stage, glm::vec3 world, float fieldOfView);

private:
    enum class Clearness { Blocked, CentreOnly, Open };

    static std::optional<Viewpoint> Evaluate(const Stage& stage, const Target& target, const glm::mat4& model);
    static std::optional<float> FitFieldOfView(const Stage& stage, glm::vec3 world, float radius);
    static bool Inside(const engine::UIRect& area, glm::vec2 point, float margin);
    // Blocked when the ray to the centre is; open when rays to most of the points around the
    // centre pass too.
    static Clearness Clear(const Stage& stage, const Target& target, const glm::mat4& modelThere,
                           const ClearRay& clear);
};

} // namespace mt
