// The find hint: which marble comes next, the view that shows it, the turn and zoom, the pulses.
#include "view/FindHint.h"

#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "core/UiSound.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "view/CameraFollow.h"
#include "view/MarbleNeighbours.h"
#include "view/MarblePulse.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"
#include "view/scaleWithSlider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace mt {

namespace {

// Neighbours closer than this many radii shape a marble's outward direction.
constexpr float kNeighbourRadii = 5.0f;
constexpr float kAimInset = 40.0f; // reference pixels kept clear under the top bar and over the buckets

// Absolute values keep a mirrored axis from counting as small: a scale of (1, -3, 2) gives 3.
float LargestAxis(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The collider's local radius is stretched by the largest world scale axis. Without a collider the
// local radius is taken as 0.5, so a scale of (2, 2, 2) gives 1.0.
float WorldRadius(const Marbles& marble) {
    const engine::Transform& t = marble.GetTransform();
    const engine::Collider* collider = marble.GetGameObject().GetComponent<engine::Collider>();
    return (collider ? collider->LocalRadius() : 0.5f) * LargestAxis(t.LossyScale());
}

// Screen pixels per reference pixel of the canvas the object lies under.
float CanvasScale(const engine::GameObject* object) {
    const glm::vec2 screen(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    // The walk starts at the object itself and stops at the nearest canvas above it. A null object
    // or one under no canvas falls through to 1, where reference pixels equal screen pixels.
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent())
        if (const auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>()) return canvas->ScaleFactor(screen);
    return 1.0f;
}

} // namespace

void FindHint::Awake() {
    // The listener holds a handle rather than a bare this and resolves it at each press, so a
    // press that finds no hint does nothing.
    const engine::Handle<FindHint> self(this);
    if (engine::Button* button = BtnFind.Get())
        button->AddListener([self] {
            FindHint* hint = self.Get();
            const GamePlayController* gp = hint ? hint->gamePlayController.Get() : nullptr;
            // A locked press returns before the click sound. Find() tests the lock again through
            // PlayablePart(), because keys and controllers reach it without this listener.
            if (gp == nullptr || gp->isLockButton) return;
            UiSound::Click();
            hint->Find();
        });
}

FindHint* FindHint::Current() {
    return engine::World::HasCurrent() ? engine::World::Current().FindObjectOfType<FindHint>() : nullptr;
}

void FindHint::OnEnable() {
    // With the round emptied and the part and number at -1, the next find starts afresh, and the
    // first automatic pulse comes a full interval after enabling.
    visited_.clear();
    found_ = {};
    cyclePart_ = cycleNumber_ = -1;
    sinceAutoPulse_ = 0.0f;
}

void FindHint::Update() {
    sinceAutoPulse_ += engine::World::Current().GetClock().DeltaTime();
    if (sinceAutoPulse_ < kAutoPulseSeconds) return;
    // Set to zero rather than reduced by the interval, so a long frame causes one pulse and no
    // catching up: at 4.3 s the extra 0.3 s is dropped.
    sinceAutoPulse_ = 0.0f;
    PulseFewLeft();
}

// The gate for both Find() and PulseFewLeft(). The helpers they call afterwards use the
// controller, its chosen bucket and its model without testing them, so they may run only once this
// has returned a part.
PartTheModel* FindHint::PlayablePart() const {
    const GamePlayController* gp = gamePlayController.Get();
    if (gp == nullptr || gp->isLockButton || !gp->itemColorBucketChoose) return nullptr;
    const ModelController* model = gp->model.Get();
    if (model == nullptr || model->isDone) return nullptr;
    PartTheModel* part = gp->ChosenPart();
    return part != nullptr && part->GetGameObject().ActiveInHierarchy() ? part : nullptr;
}

// Keeps the order of MarblesList, which also settles ties later in Rank(). Handles that no longer
// resolve, filled marbles, other numbers and inactive marbles are left out.
std::vector<Marbles*> FindHint::FreeMarbles(const PartTheModel& part) const {
    const int number = gamePlayController->itemColorBucketChoose->Number;
    std::vector<Marbles*> out;
    for (const MarblesHandle& handle : part.MarblesList) {
        Marbles* marble = handle.Get();
        if (marble != nullptr && !marble->isFillColor && marble->Number == number &&
            marble->GetGameObject().ActiveInHierarchy())
            out.push_back(marble);
    }
    return out;
}

int FindHint::PulseFewLeft() {
    const PartTheModel* part = PlayablePart();
    if (part == nullptr) return 0;
    const std::vector<Marbles*> free = FreeMarbles(*part);
    // With kFewLeft at 5, five free marbles pulse and six do not.
    if (free.empty() || static_cast<int>(free.size()) > kFewLeft) return 0;
    for (Marbles* marble : free)
        MarblePulse::Pulse(*marble, kPulseSeconds);
    return static_cast<int>(free.size());
}

engine::UIRect FindHint::FreeArea() const {
    const engine::UISystem& ui = engine::UISystem::Current();
    const glm::vec2 screen(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    // Starts at the screen's upper edge and sinks to the lowest bottom edge among the listed
    // objects. Objects without a screen rectangle are passed over, so with none the area reaches
    // the top of the screen.
    float top = screen.y;
    for (const auto& handle : topBar)
        if (const engine::GameObject* object = handle.Get())
            if (const auto rect = ui.ScreenRectOf(*object)) top = std::min(top, rect->min.y);
    float bottom = 0.0f;
    if (const engine::GameObject* row = bucketRow.Get())
        if (const auto rect = ui.ScreenRectOf(*row)) bottom = rect->Max().y;
    // If the bar and the row overlap, say top 300 and bottom 320, the height becomes 0 instead of
    // -20.
    return {{0.0f, bottom}, {screen.x, std::max(top - bottom, 0.0f)}};
}

engine::UIRect FindHint::AimArea() const {
    const engine::UIRect free = FreeArea();
    // The margins are in reference pixels and the free area in screen pixels. At a canvas scale of
    // 2 the inset is 260 by 80, so a free area of 1000 by 1200 shrinks to 480 by 1040.
    const glm::vec2 inset = glm::vec2(kSideMargin, kAimInset) * CanvasScale(bucketRow.Get());
    return {free.min + inset, glm::max(free.size - 2.0f * inset, glm::vec2(0.0f))};
}

std::optional<ViewpointSearch::Stage> FindHint::MakeStage() const {
    const GamePlayController* gp = gamePlayController.Get();
    const engine::GameObject* model = gp ? gp->transformModel.Get() : nullptr;
    const CameraFollow* rig = gp ? gp->_cameraFollow.Get() : nullptr;
    const engine::Camera* camera = rig ? rig->Camera.Get() : nullptr;
    // Without a model or a camera there is nothing to plan a view for, and Find() then gives up
    // without marking any marble.
    if (model == nullptr || camera == nullptr) return std::nullopt;
    const engine::Transform& t = model->GetTransform();
    ViewpointSearch::Stage stage;
    stage.modelNow = t.LocalToWorldMatrix();
    const glm::mat4 parent = t.Parent() ? t.Parent()->LocalToWorldMatrix() : glm::mat4(1.0f);
    // At rest the model stands where the reset view puts it: local position 0, its opening
    // rotation, its own scale.
    stage.modelAtRest = parent * glm::mat4_cast(engine::Transform::FromEuler(gp->vecRotation)) *
                        glm::scale(glm::mat4(1.0f), t.LocalScale());
    const RotateWithMouse* rotate = gp->RotateWithMouse.Get();
    const engine::GameObject* pivot = rotate ? rotate->objectCenter.Get() : nullptr;
    // Without a rotation centre the model's own position serves as the pivot.
    stage.pivot = pivot ? pivot->GetTransform().Position() : t.Position();
    stage.cameraPosition = camera->GetTransform().Position();
    stage.cameraRotation = camera->GetTransform().Rotation();
    stage.screenSize = glm::vec2(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    stage.aimArea = AimArea();
    // Scaled like the aim area, so the wanted size is in screen pixels too: 56 at a canvas scale
    // of 1.5 is 84.
    stage.marblePixels = marblePixels * CanvasScale(bucketRow.Get());
    return stage;
}

// Collects the marbles of every active part, filled ones included, since those of another part can
// wall in a free marble just as well.
MarbleNeighbours FindHint::Neighbours(float reach) const {
    std::vector<glm::vec3> positions;
    for (const auto& handle : gamePlayController->model->PartTheModelList) {
        const PartTheModel* part = handle.Get();
        if (part == nullptr || !part->GetGameObject().ActiveInHierarchy()) continue;
        for (const MarblesHandle& marble : part->MarblesList)
            if (marble) positions.push_back(marble->GetTransform().Position());
    }
    return MarbleNeighbours(positions, reach);
}

ViewpointSearch::ClearRay FindHint::ClearRayTo(const Marbles& marble) const {
    const engine::GameObject* object = &marble.GetGameObject();
    const int mask = gamePlayController->mask;
    // The lambda keeps a plain pointer to the marble's object, so it must not outlive the marble.
    // Here it is used up within a single find.
    return [object, mask](const engine::Ray& ray, float distance) {
        engine::RaycastHit hit;
        // The ray is clear only if it hits something and that something is this marble. Hitting
        // nothing within the distance also counts as not clear.
        return engine::Physics::Raycast(ray, distance, mask, hit) && hit.gameObject == object;
    };
}

std::vector<FindHint::Candidate> FindHint::Rank(const std::vector<Marbles*>& free,
                                                const ViewpointSearch::Stage& stage) const {
    const CameraFollow* rig = gamePlayController->_cameraFollow.Get();
    const float fov = rig && rig->Camera ? rig->Camera->FieldOfView() : ViewpointSearch::kMaxFieldOfView;
    // Needs at least one free marble, because the first one's radius sets the reach for all of
    // them: a radius of 0.5 looks 2.5 units around.
    const MarbleNeighbours neighbours = Neighbours(kNeighbourRadii * WorldRadius(*free.front()));
    // Targets are stored in the model's own space, so they stay valid for any pose the search
    // tries, not just the present one.
    const glm::mat4 toModel = glm::inverse(stage.modelNow);
    std::vector<Candidate> out;
    for (Marbles* marble : free) {
        const glm::vec3 at = marble->GetTransform().Position();
        const MarbleNeighbours::Facing facing = neighbours.FacingOf(at);
        Candidate c;
        c.marble = marble;
        c.target.local = glm::vec3(toModel * glm::vec4(at, 1.0f));
        // The 3x3 part drops the translation, which a direction must not take on. Scale in the
        // matrix changes its length, hence the normalising.
        c.target.normal = glm::normalize(glm::mat3(toModel) * facing.outward);
        c.target.radius = WorldRadius(*marble);
        c.exposed = facing.exposed;
        c.seen = ViewpointSearch::SeenNow(stage, c.target, fov, ClearRayTo(*marble));
        c.distance = glm::length(at - stage.cameraPosition);
        out.push_back(c);
    }
    // Visibility outranks exposure, and exposure outranks distance. An unseen surface marble at 9
    // comes before an unseen walled-in one at 3, and both come before a visible one at 1. Equal
    // candidates keep their list order.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.seen != b.seen) return !a.seen;
        if (a.exposed != b.exposed) return a.exposed;
        return a.distance < b.distance;
    });
    return out;
}

void FindHint::KeepCycle(const PartTheModel& part, int number) {
    const GamePlayController* gp = gamePlayController.Get();
    // The round goes on only while the serial, the part and the number are all unchanged; a change
    // in one of them forgets the visited marbles.
    if (gp->OpenSerial() != cycleSerial_ || part.Index != cyclePart_ || number != cycleNumber_) visited_.clear();
    cycleSerial_ = gp->OpenSerial();
    cyclePart_ = part.Index;
    cycleNumber_ = number;
}

Marbles* FindHint::Find() {
    PartTheModel* part = PlayablePart();
    if (part == nullptr) return nullptr;
    std::vector<Marbles*> free = FreeMarbles(*part);
    if (free.empty()) return nullptr;
    KeepCycle(*part, free.front()->Number);
    auto unvisited = [this](const Marbles* m) {
        return std::find(visited_.begin(), visited_.end(), m->Id) == visited_.end();
    };
    // Once every free marble has had its turn a new round begins. This must come before the erase
    // below: with marbles 4 and 7 both visited, clearing first keeps both, so the list handed to
    // Rank() is never empty.
    if (std::none_of(free.begin(), free.end(), unvisited)) visited_.clear();
    std::erase_if(free, [&](const Marbles* m) { return !unvisited(m); });
    const std::optional<ViewpointSearch::Stage> stage = MakeStage();
    if (!stage) return nullptr;
    const std::vector<Candidate> ranked = Rank(free, *stage);
    // Each search is a few hundred poses; a handful of candidates is enough to find one that
    // shows, and keeps a press quick on a big model.
    const std::size_t tries = std::min(ranked.size(), static_cast<std::size_t>(kSearchedCandidates));
    for (std::size_t i = 0; i < tries; ++i) {
        const Candidate& c = ranked[i];
        // The first candidate in rank order that yields a viewpoint wins; later ones are not
        // compared with it.
        if (const auto view = ViewpointSearch::Find(*stage, c.target, ClearRayTo(*c.marble.Get()))) {
            TurnTo(*view);
            return Mark(*c.marble.Get());
        }
    }
    // Nothing can be seen from any pose (a marble walled in on every side): it still pulses
    // where it is, so the player knows it is there.
    return Mark(*ranked.front().marble.Get());
}

Marbles* FindHint::Mark(Marbles& marble) {
    // Recorded even when no view was found, so the next press moves on to another marble instead
    // of repeating this one.
    visited_.push_back(marble.Id);
    found_ = &marble;
    MarblePulse::Pulse(marble, kPulseSeconds);
    return &marble;
}

Marbles* FindHint::Found() const {
    Marbles* marble = found_.Get();
    // Once the marble is filled this returns nullptr, although found_ still refers to it.
    return marble != nullptr && !marble->isFillColor ? marble : nullptr;
}

void FindHint::TurnTo(const ViewpointSearch::Viewpoint& view) {
    GamePlayController* gp = gamePlayController.Get();
    engine::Transform& model = gp->transformModel->GetTransform();
    // A reset of the view under way finishes first, so whatever it releases at its end is released.
    engine::Tweens::Kill(model, true);
    const engine::TweenHandle turn =
        engine::Tweens::RotateQuaternion(model, view.rotation, kTurnSeconds).SetEase(engine::Ease::InOutQuad);
    engine::Tweens::Move(model, view.position, kTurnSeconds).SetEase(engine::Ease::InOutQuad).Detach();
    // A drag during the turn would fight it.
    RotateWithMouse* rotate = gp->RotateWithMouse.Get();
    // Only a pause set here is lifted at the end; one already in force is left to whoever set it.
    // An earlier turn's pause is gone by now, because the Kill above completed that turn.
    if (rotate != nullptr && !rotate->isPause) {
        rotate->isPause = true;
        const engine::Handle<RotateWithMouse> turner(rotate);
        turn.OnComplete([turner] {
                if (turner) turner->isPause = false;
            })
            .Detach();
    }
    CameraFollow* rig = gp->_cameraFollow.Get();
    if (engine::Camera* camera = rig ? rig->Camera.Get() : nullptr) {
        engine::Tweens::Kill(*camera, true);
        // The view was planned for the camera where it stands now.
        rig->ZoomInPlaceFor(kTurnSeconds + 0.1f);
        // The rig is told 0.7 s for a zoom of 0.6 s, so the tween ends before that time runs out.
        engine::Tweens::FieldOfView(*camera, view.fieldOfView, kTurnSeconds).SetEase(engine::Ease::InOutQuad).Detach();
    }
    // The zoom slider shows the field of view it would set.
    if (PopupUIGamePlay* hud = gp->UIGamePlay.Get())
        if (scaleWithSlider* slider = hud->ScaleWithSlider.Get()) slider->SetSlider(view.fieldOfView);
}

} // namespace mt
