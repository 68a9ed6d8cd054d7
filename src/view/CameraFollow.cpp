// Camera rig moves: following and framing a part, framing the finished model, zooming about a point, rest.
#include "view/CameraFollow.h"

#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRays.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "view/ViewArea.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace mt {

namespace {

// A part's marbles as they stand once it has slid to rest: their box and their mean, in the
// model's local space. A marble reaches half its scale out from its centre.
struct RestShape {
    // Starts inside out, so the first marble added sets both corners: min against 1e30 and max
    // against -1e30 both give that marble's own bounds. Until then the box means nothing, so
    // callers check Empty first.
    ViewFit::Box box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    glm::vec3 sum{0.0f};
    int count = 0;

    void Add(const PartTheModel& part) {
        const engine::Transform& t = part.GetTransform();
        // Uses resetVector3 in place of the part's current local position, so the result is the
        // same while the part is still sliding. Points are scaled, then rotated, then moved.
        const glm::mat4 rest = glm::translate(glm::mat4(1.0f), part.resetVector3) * glm::mat4_cast(t.LocalRotation()) *
                               glm::scale(glm::mat4(1.0f), t.LocalScale());
        for (const auto& handle : part.MarblesList) {
            const Marbles* marble = handle.Get();
            if (marble == nullptr) continue;
            const engine::Transform& m = marble->GetTransform();
            const glm::vec3 p = glm::vec3(rest * glm::vec4(m.LocalPosition(), 1.0f));
            const glm::vec3 half = glm::abs(m.LocalScale() * t.LocalScale()) * 0.5f;
            box.min = glm::min(box.min, p - half);
            box.max = glm::max(box.max, p + half);
            sum += p;
            ++count;
        }
    }
    bool Empty() const { return count == 0; }
    glm::vec3 Mean() const { return count > 0 ? sum / static_cast<float>(count) : glm::vec3(0.0f); }
};

// Transforms all eight corners and boxes them again, since a rotated box no longer lines up with
// the axes; the result can be larger than the shape inside. The bits of i pick the corner: i = 5
// takes max x, min y and max z.
ViewFit::Box ToWorld(const ViewFit::Box& local, const glm::mat4& toWorld) {
    ViewFit::Box world{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                          (i & 4) ? local.max.z : local.min.z};
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(c, 1.0f));
        world.min = glm::min(world.min, p);
        world.max = glm::max(world.max, p);
    }
    return world;
}

RestShape ModelShape(const ModelController& model) {
    RestShape shape;
    for (const auto& handle : model.PartTheModelList)
        if (const PartTheModel* part = handle.Get()) shape.Add(*part);
    return shape;
}

glm::vec2 ScreenSize() {
    return glm::max(
        glm::vec2(static_cast<float>(engine::Input::ScreenWidth()), static_cast<float>(engine::Input::ScreenHeight())),
        glm::vec2(1.0f));
}

} // namespace

void CameraFollow::MoveCameraFollowPart(float y) {
    if (engine::Camera* camera = Camera.Get())
        engine::Tweens::Move(camera->GetTransform(), FollowTarget(y), kMoveSeconds).Detach();
}

void CameraFollow::ResetDefault() {
    framing_.reset();
    zoomPixel_.reset();
    engine::Transform& rig = GetTransform();
    // Running moves are killed first, otherwise a glide still under way would pull the rig off its
    // rest position again.
    engine::Tweens::Kill(rig);
    rig.SetPosition(Vec3Reset);
    rig.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Tweens::LocalMove(rig, Vec3Reset, kMoveSeconds).Detach();
    if (engine::Camera* camera = Camera.Get()) camera->GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

engine::TweenHandle CameraFollow::FramePart(const ModelController& model, const PartTheModel& part) {
    RestShape shape;
    shape.Add(part);
    const RestShape whole = ModelShape(model);
    if (shape.Empty() || whole.Empty()) return Arrived();
    const glm::mat4 toWorld = model.GetTransform().LocalToWorldMatrix();
    const ViewFit::Box partBox = ToWorld(shape.box, toWorld);
    const ViewFit::Box modelBox = ToWorld(whole.box, toWorld);
    // As wide and deep as the whole model, so turning it keeps it on screen; as tall as the part.
    const ViewFit::Box fit{{modelBox.min.x, partBox.min.y, modelBox.min.z},
                           {modelBox.max.x, partBox.max.y, modelBox.max.z}};
    // framing_ must be set before Retarget, which reads it and, through FreeArea, its finished
    // flag. The focus is the mean of the marbles rather than the box's centre, so it leans towards
    // where they are densest.
    framing_ = Framing{glm::vec3(toWorld * glm::vec4(shape.Mean(), 1.0f)), fit, ViewFit::PitchFor(partBox), false};
    return Retarget();
}

engine::TweenHandle CameraFollow::FrameModel(const ModelController& model, glm::vec3 openingEulerAngles) {
    const RestShape whole = ModelShape(model);
    if (whole.Empty()) return Arrived();
    const engine::Transform& t = model.GetTransform();
    const engine::Transform* parent = t.Parent();
    const glm::mat4 toWorld = (parent ? parent->LocalToWorldMatrix() : glm::mat4(1.0f)) *
                              glm::mat4_cast(engine::Transform::FromEuler(openingEulerAngles)) *
                              glm::scale(glm::mat4(1.0f), t.LocalScale());
    const ViewFit::Box box = ToWorld(whole.box, toWorld);
    framing_ = Framing{box.Center(), box, 0.0f, true};
    return Retarget();
}

void CameraFollow::ZoomAbout(glm::vec2 screenPixel) { zoomPixel_ = screenPixel; }

void CameraFollow::ZoomInPlaceFor(float seconds) {
    zoomInPlaceUntil_ = engine::World::Current().GetClock().Now() + seconds;
}

void CameraFollow::RecentreZoom() {
    engine::Camera* camera = Camera.Get();
    if (camera == nullptr || !framing_) return;
    // Measures from where the rig will arrive, not from where it is now, because Retarget calls
    // this when the glide has only just begun. FollowTarget gives back the pose's position here,
    // since Retarget stored OffSet with the focus height taken out.
    const glm::vec3 target = FollowTarget(framing_->focus.y);
    const glm::vec3 forward = engine::Transform::FromEuler({framing_->pitch, 0.0f, 0.0f}) * glm::vec3(0, 0, 1);
    const float depth = glm::dot(framing_->focus - target, forward);
    const glm::vec2 shift =
        ViewFit::ZoomShift(FreeArea().Center(), depth, kFrameFieldOfView, camera->FieldOfView(), ScreenSize());
    camera->GetTransform().SetLocalPosition({shift, 0.0f});
    // Marks this field of view as dealt with, so FollowZoom does not shift the camera a second
    // time for the same change.
    lastFieldOfView_ = camera->FieldOfView();
}

std::optional<glm::vec3> CameraFollow::Focus() const {
    if (!framing_) return std::nullopt;
    return framing_->focus;
}

engine::UIRect CameraFollow::FreeArea() const {
    if (heldArea_) return *heldArea_;
    const glm::vec2 screen = ScreenSize();
    const mt::ViewArea* area = ViewArea.Get();
    return area ? area->Free(screen, framing_ && framing_->finished) : engine::UIRect{glm::vec2(0.0f), screen};
}

void CameraFollow::HoldFreeArea(bool hold) {
    // Cleared first because FreeArea returns the held area when there is one; holding again would
    // otherwise keep the old area instead of taking the present one.
    heldArea_.reset();
    if (hold) heldArea_ = FreeArea();
}

void CameraFollow::Start() {
    if (const engine::Camera* camera = Camera.Get()) lastFieldOfView_ = camera->FieldOfView();
}

void CameraFollow::LateUpdate() {
    FollowZoom();
    if (!framing_) return;
    // The window or the controls changed shape: frame again for the new free area.
    const engine::UIRect area = FreeArea();
    const glm::vec2 screen = ScreenSize();
    if (screen != lastScreen_ || glm::any(glm::greaterThan(glm::abs(area.min - lastArea_.min), glm::vec2(0.5f))) ||
        glm::any(glm::greaterThan(glm::abs(area.size - lastArea_.size), glm::vec2(0.5f))))
        Retarget().Detach();
}

engine::TweenHandle CameraFollow::Arrived() {
    engine::Transform& rig = GetTransform();
    // A zero-length move to where the rig already is, so a caller with nothing to show still gets
    // a handle that completes.
    return engine::Tweens::Move(rig, rig.Position(), 0.0f);
}

engine::TweenHandle CameraFollow::Retarget() {
    lastScreen_ = ScreenSize();
    lastArea_ = FreeArea();
    const ViewFit::Pose pose =
        ViewFit::Frame(framing_->focus, framing_->fit, framing_->pitch, kFrameFieldOfView, lastScreen_, lastArea_);
    // The height is stored relative to the focus: a pose at y = 5 for a focus at y = 3 gives
    // OffSet.y = 2, and FollowTarget(3) returns 5 again.
    OffSet = pose.position - glm::vec3(0.0f, framing_->focus.y, 0.0f);
    engine::Transform& rig = GetTransform();
    // Ends running moves as completed, so a caller waiting on an earlier framing is not left
    // waiting. It has to come before the new tweens, which it would end too.
    engine::Tweens::Kill(rig, true);
    engine::TweenHandle move = engine::Tweens::Move(rig, pose.position, kMoveSeconds);
    engine::Tweens::Rotate(rig, {pose.pitch, 0.0f, 0.0f}, kMoveSeconds).Detach();
    RecentreZoom();
    return move;
}

void CameraFollow::FollowZoom() {
    engine::Camera* camera = Camera.Get();
    if (camera == nullptr) return;
    const float fieldOfView = camera->FieldOfView();
    if (fieldOfView == lastFieldOfView_) {
        // A pixel given to ZoomAbout does not wait for a later zoom: if the field of view has not
        // changed by this LateUpdate, it is dropped.
        zoomPixel_.reset();
        return;
    }
    const glm::vec2 screen = ScreenSize();
    const bool inPlace = engine::World::Current().GetClock().Now() < zoomInPlaceUntil_;
    if (framing_ && !inPlace) {
        // Where the focus was seen before the change: the camera already has the new field.
        const glm::vec3 seen = glm::vec3(engine::ViewMatrix(*camera) * glm::vec4(framing_->focus, 1.0f));
        // The camera looks along +z, so a focus level with it or behind it has no place on the
        // screen; the shift is skipped, which also keeps the division below away from zero.
        if (seen.z > 0.0f) {
            const float before = std::tan(glm::radians(lastFieldOfView_) * 0.5f);
            // Divides by the half extents seen at that depth. With a 60 degree field and depth 10
            // the half height is 10 * 0.577 = 5.77, so a focus 2.89 up gives 0.5, which becomes
            // three quarters of the way up the screen in pixels.
            const glm::vec2 ndc(seen.x / (seen.z * before * screen.x / screen.y), seen.y / (seen.z * before));
            const glm::vec2 pixel = zoomPixel_.value_or((ndc + 1.0f) * 0.5f * screen);
            const glm::vec2 shift = ViewFit::ZoomShift(pixel, seen.z, lastFieldOfView_, fieldOfView, screen);
            engine::Transform& t = camera->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + glm::vec3(shift, 0.0f));
        }
    }
    // Updated even when the shift was skipped, so a change made in place is not made up for once
    // its time runs out.
    lastFieldOfView_ = fieldOfView;
    zoomPixel_.reset();
}

} // namespace mt
