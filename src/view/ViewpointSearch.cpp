// The viewpoint search: a grid of upright poses, scored, the cheapest clear one kept.
#include "view/ViewpointSearch.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace mt {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How much each quality weighs against turning the model half way round.
constexpr float kFacingWeight = 0.5f;
constexpr float kOffCentreWeight = 0.6f;
constexpr float kShortfallWeight = 0.25f; // per halving of the wanted size that the zoom cannot give
// Rays to points this far from the centre (in radii) tell a clear view from a grazing one.
constexpr float kRimFraction = 0.5f;
constexpr int kRimRaysNeeded = 2;

glm::quat RotationOf(const glm::mat4& m) {
    const glm::mat3 r(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])),
                      glm::normalize(glm::vec3(m[2])));
    return glm::normalize(glm::quat_cast(r));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.0f * std::acos(std::clamp(std::abs(glm::dot(a, b)), 0.0f, 1.0f));
}

// The model's matrix after turning its rest pose about the pivot.
glm::mat4 Turned(const ViewpointSearch::Stage& stage, float yawDegrees, float pitchDegrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f)) *
                           glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::translate(glm::mat4(1.0f), stage.pivot) * glm::mat4_cast(turn) *
           glm::translate(glm::mat4(1.0f), -stage.pivot) * stage.modelAtRest;
}

std::vector<glm::mat4> Poses(const ViewpointSearch::Stage& stage) {
    std::vector<glm::mat4> poses{stage.modelNow};
    const float step = ViewpointSearch::kStepDegrees;
    for (float pitch = -90.0f; pitch <= 90.0f; pitch += step) {
        // Looking straight down or up, turning about the up axis only spins the picture.
        const bool pole = std::abs(std::abs(pitch) - 90.0f) < 1e-3f;
        for (float yaw = 0.0f; yaw < 360.0f; yaw += pole ? 90.0f : step)
            poses.push_back(Turned(stage, yaw, pitch));
    }
    return poses;
}

} // namespace

glm::vec3 ViewpointSearch::Project(const Stage& stage, glm::vec3 world, float fieldOfView) {
    const glm::vec3 p = glm::conjugate(stage.cameraRotation) * (world - stage.cameraPosition);
    const float scale = 0.5f * stage.screenSize.y / std::tan(glm::radians(fieldOfView) * 0.5f);
    if (p.z <= 0.0f) return {-1e6f, -1e6f, p.z};
    return {stage.screenSize.x * 0.5f + p.x / p.z * scale, stage.screenSize.y * 0.5f + p.y / p.z * scale, p.z};
}

bool ViewpointSearch::Inside(const engine::UIRect& area, glm::vec2 point, float margin) {
    return point.x >= area.min.x + margin && point.y >= area.min.y + margin && point.x <= area.Max().x - margin &&
           point.y <= area.Max().y - margin;
}

std::optional<float> ViewpointSearch::FitFieldOfView(const Stage& stage, glm::vec3 world, float radius) {
    const float depth = Project(stage, world, kMaxFieldOfView).z;
    if (depth <= radius) return std::nullopt;
    // The narrowest view that draws the marble at the wanted size...
    const float wanted =
        2.0f * glm::degrees(std::atan(radius * stage.screenSize.y / (depth * std::max(stage.marblePixels, 1.0f))));
    // ...widened until the marble lies inside the aim area: a wider view brings every point
    // nearer the middle of the screen.
    for (float fov = std::clamp(wanted, kMinFieldOfView, kMaxFieldOfView); fov <= kMaxFieldOfView + 1e-3f;
         fov += 1.0f) {
        const glm::vec3 at = Project(stage, world, fov);
        const float pixels = radius / depth * 0.5f * stage.screenSize.y / std::tan(glm::radians(fov) * 0.5f);
        if (Inside(stage.aimArea, glm::vec2(at), pixels)) return std::min(fov, kMaxFieldOfView);
    }
    return std::nullopt;
}

std::optional<ViewpointSearch::Viewpoint> ViewpointSearch::Evaluate(const Stage& stage, const Target& target,
                                                                    const glm::mat4& model) {
    const glm::vec3 world = glm::vec3(model * glm::vec4(target.local, 1.0f));
    const std::optional<float> fov = FitFieldOfView(stage, world, target.radius);
    if (!fov) return std::nullopt;
    Viewpoint view;
    view.model = model;
    view.rotation = RotationOf(model);
    view.position = glm::vec3(model[3]);
    view.fieldOfView = *fov;
    view.screen = glm::vec2(Project(stage, world, *fov));
    const glm::vec3 normal = glm::normalize(glm::mat3(model) * target.normal);
    const float facing = glm::dot(normal, glm::normalize(stage.cameraPosition - world));
    const glm::vec2 offset =
        (view.screen - stage.aimArea.Center()) / glm::max(stage.aimArea.size * 0.5f, glm::vec2(1.0f));
    const float depth = Project(stage, world, *fov).z;
    const float pixels = 2.0f * target.radius / depth * 0.5f * stage.screenSize.y / std::tan(glm::radians(*fov) * 0.5f);
    const float shortfall = std::max(0.0f, std::log2(stage.marblePixels / std::max(pixels, 1e-3f)));
    view.cost = AngleBetween(RotationOf(stage.modelNow), view.rotation) / kPi + kFacingWeight * (1.0f - facing) +
                kOffCentreWeight * glm::length(offset) + kShortfallWeight * shortfall;
    return view;
}

ViewpointSearch::Clearness ViewpointSearch::Clear(const Stage& stage, const Target& target, const glm::mat4& modelThere,
                                                  const ClearRay& clear) {
    // The camera as the model sees it from there, brought back to where the model is now.
    const glm::vec3 eye = glm::vec3(stage.modelNow * glm::inverse(modelThere) * glm::vec4(stage.cameraPosition, 1.0f));
    const glm::vec3 centre = glm::vec3(stage.modelNow * glm::vec4(target.local, 1.0f));
    const glm::vec3 along = centre - eye;
    const float distance = glm::length(along);
    if (distance <= target.radius || !clear({eye, along}, distance)) return Clearness::Blocked;
    const glm::vec3 forward = along / distance;
    const glm::vec3 side =
        glm::normalize(glm::cross(forward, std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 up = glm::cross(side, forward);
    int rim = 0;
    for (const glm::vec3 offset : {side, -side, up, -up}) {
        const glm::vec3 point = centre + offset * (target.radius * kRimFraction);
        if (clear({eye, point - eye}, glm::length(point - eye))) ++rim;
    }
    return rim >= kRimRaysNeeded ? Clearness::Open : Clearness::CentreOnly;
}

std::optional<ViewpointSearch::Viewpoint> ViewpointSearch::Find(const Stage& stage, const Target& target,
                                                                const ClearRay& clear) {
    std::vector<Viewpoint> views;
    for (const glm::mat4& pose : Poses(stage))
        if (std::optional<Viewpoint> view = Evaluate(stage, target, pose)) views.push_back(*view);
    std::stable_sort(views.begin(), views.end(),
                     [](const Viewpoint& a, const Viewpoint& b) { return a.cost < b.cost; });
    // A view through a gap that only the centre ray passes still lets a precise tap reach the
    // marble: it is kept in case nothing better turns up.
    std::optional<Viewpoint> narrow;
    for (const Viewpoint& view : views) {
        const Clearness clearness = Clear(stage, target, view.model, clear);
        if (clearness == Clearness::Open) return view;
        if (clearness == Clearness::CentreOnly && !narrow) narrow = view;
    }
    return narrow;
}

bool ViewpointSearch::SeenNow(const Stage& stage, const Target& target, float fieldOfView, const ClearRay& clear) {
    const glm::vec3 world = glm::vec3(stage.modelNow * glm::vec4(target.local, 1.0f));
    const glm::vec3 at = Project(stage, world, fieldOfView);
    if (at.z <= target.radius) return false;
    const float pixels = target.radius / at.z * 0.5f * stage.screenSize.y / std::tan(glm::radians(fieldOfView) * 0.5f);
    return Inside(stage.aimArea, glm::vec2(at), pixels) &&
           Clear(stage, target, stage.modelNow, clear) != Clearness::Blocked;
}

} // namespace mt
