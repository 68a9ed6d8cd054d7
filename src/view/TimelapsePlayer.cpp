// Applying a replay's moment to a model and putting the model back afterwards.
#include "view/TimelapsePlayer.h"

#include "catalogue/DataAsset.h"
#include "core/ModelController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

#include <glm/common.hpp>

#include <algorithm>
#include <limits>

namespace mt {

namespace {
// Takes a model through the moments of a plan and puts it back afterwards. Begin saves the pose,
// the parts' places and the marbles' materials, then measures the finished model and darkens the
// planned marbles; Show applies parts, colours and turn for one time, and Restore writes the saved
// state back. Saving has to come first, because measuring moves parts and darkening replaces
// materials. The count of coloured marbles carries over between calls, so a later time only adds
// the difference.
constexpr float kMarbleRadius = 0.5f; // the marble mesh's own radius
} // namespace

void TimelapsePlayer::Begin(ModelController& model, TimelapsePlan plan) {
    // Without this, a second Begin would save a moment of the running replay as the state to go
    // back to.
    if (Active()) Restore();
    model_ = &model;
    plan_ = std::move(plan);
    // A tween still framing the model would fight the turn: it ends where it was going.
    engine::Tweens::Kill(model.GetTransform(), true);
    basePosition_ = model.GetTransform().Position();
    baseRotation_ = model.GetTransform().Rotation();
    places_.clear();
    looks_.clear();
    for (int i = 0; i < model.PartCount(); ++i) {
        const PartTheModel* part = model.PartAt(i);
        if (part == nullptr) continue;
        // Ended before the place is read, so what is saved is where the part was going and not a
        // point on the way.
        engine::Tweens::Kill(part->GetTransform(), true);
        places_.push_back(
            {&part->GetGameObject(), part->GetTransform().LocalPosition(), part->GetGameObject().ActiveSelf()});
        for (const MarblesHandle& marble : part->MarblesList)
            if (const Marbles* m = marble.Get())
                if (engine::MeshRenderer* renderer = m->_renderer.Get())
                    looks_.push_back({renderer, renderer->SharedMaterial()});
    }
    Measure();
    Darken();
}

// Reads world positions, so the planned parts are first put at rest and the model must not be
// turned yet.
void TimelapsePlayer::Measure() {
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    std::vector<glm::vec3> points;
    for (const TimelapsePart& entry : plan_.Parts()) {
        PartTheModel* part = model_->PartAt(entry.index);
        part->GetTransform().SetLocalPosition(part->resetVector3);
        for (const MarblesHandle& marble : part->MarblesList)
            if (const Marbles* m = marble.Get()) points.push_back(m->GetTransform().Position());
    }
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 scale = glm::abs(model_->GetTransform().LossyScale());
    // The largest axis is taken, so uneven scaling cannot make the radius too small.
    const float radius = kMarbleRadius * std::max({scale.x, scale.y, scale.z});
    centre_ = points.empty() ? basePosition_ : (low + high) * 0.5f;
    reach_ = radius;
    // Distance is taken on the ground plane from the axis, so it holds at every angle of the turn.
    // Marbles at x = -2 and x = 2 with scale 1 give a reach of 2 + 0.5 = 2.5.
    for (const glm::vec3& p : points)
        reach_ = std::max(reach_, glm::length(glm::vec2(p.x - centre_.x, p.z - centre_.z)) + radius);
    halfHeight_ = points.empty() ? radius : (high.y - low.y) * 0.5f + radius;
}

void TimelapsePlayer::Darken() {
    const DataAsset* asset = DataAsset::Shared();
    const engine::MaterialRef dark = asset ? asset->MaterialBlackDefault : nullptr;
    for (const TimelapsePart& entry : plan_.Parts())
        if (const PartTheModel* part = model_->PartAt(entry.index))
            for (const MarblesHandle& marble : part->MarblesList)
                if (const Marbles* m = marble.Get())
                    if (engine::MeshRenderer* renderer = m->_renderer.Get(); renderer && dark)
                        renderer->SetSharedMaterial(dark);
    // The count must match what the renderers show, as ShowColours goes on from it.
    coloured_ = 0;
}

void TimelapsePlayer::Show(double t) {
    if (!model_) return;
    ShowParts(t);
    ShowColours(t);
    ShowTurn(t);
}

void TimelapsePlayer::ShowParts(double t) {
    // Indexed by place in the model, not in the plan. In a model of 4 parts with a plan for 0 and
    // 2, entries 1 and 3 stay at -1 and those parts are hidden.
    std::vector<float> slides(static_cast<std::size_t>(model_->PartCount()), -1.0f);
    for (std::size_t p = 0; p < plan_.Parts().size(); ++p)
        slides[static_cast<std::size_t>(plan_.Parts()[p].index)] = plan_.SlideAt(p, t);
    for (int i = 0; i < model_->PartCount(); ++i) {
        PartTheModel* part = model_->PartAt(i);
        if (part == nullptr) continue;
        const float slide = slides[static_cast<std::size_t>(i)];
        part->GetGameObject().SetActive(slide >= 0.0f);
        if (slide < 0.0f) continue;
        const glm::vec3 rest = part->resetVector3;
        // Where the model's set-up leaves a part waiting, as in play.
        const glm::vec3 raised{rest.x, ModelController::kRaisedHeight, rest.z};
        part->GetTransform().SetLocalPosition(
            glm::mix(raised, rest, engine::EvaluateEase(engine::Ease::OutQuad, slide)));
    }
}

void TimelapsePlayer::ShowColours(double t) {
    const int target = plan_.ColouredAt(t);
    // Colours are only ever added, so going from 40 marbles back to 35 darkens all and colours 35
    // again, while going on to 42 costs two steps.
    if (target < coloured_) Darken();
    const DataAsset* asset = DataAsset::Shared();
    // A step counts even when its marble, renderer or material is missing, so the count keeps pace
    // with the plan.
    for (; coloured_ < target; ++coloured_) {
        const auto [part, id] = plan_.Step(coloured_);
        const PartTheModel* p = model_->PartAt(plan_.Parts()[part].index);
        const Marbles* marble = p ? p->MarbleAt(id) : nullptr;
        engine::MeshRenderer* renderer = marble ? marble->_renderer.Get() : nullptr;
        if (renderer && asset)
            if (engine::MaterialRef look = asset->Material(marble->Number)) renderer->SetSharedMaterial(look);
    }
}

void TimelapsePlayer::ShowTurn(double t) {
    const glm::quat turn =
        glm::angleAxis(glm::radians(static_cast<float>(360.0 * plan_.TurnAt(t))), glm::vec3(0, 1, 0));
    engine::Transform& root = model_->GetTransform();
    // Both lines start from the saved pose, not the current one, so rounding does not build up
    // from frame to frame. Turning the offset from the centre keeps the middle still: with the
    // centre at x = 1 and the model at x = 3, half a turn puts it at x = -1.
    root.SetRotation(turn * baseRotation_);
    root.SetPosition(centre_ + turn * (basePosition_ - centre_));
}

void TimelapsePlayer::Restore() {
    if (!model_) return;
    engine::Transform& root = model_->GetTransform();
    root.SetRotation(baseRotation_);
    root.SetPosition(basePosition_);
    for (const PartPlace& place : places_) {
        engine::GameObject* object = place.object.Get();
        if (object == nullptr) continue;
        object->GetTransform().SetLocalPosition(place.localPosition);
        object->SetActive(place.active);
    }
    for (const Look& look : looks_)
        if (engine::MeshRenderer* renderer = look.renderer.Get()) renderer->SetSharedMaterial(look.material);
    places_.clear();
    looks_.clear();
    // Emptying the handle makes Active false and a second Restore do nothing; the plan and the
    // measurements can still be read.
    model_ = {};
    coloured_ = 0;
}

} // namespace mt
