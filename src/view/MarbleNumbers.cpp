// Working out the labels on the chosen part: which marbles show big enough and unhidden, what each carries.
#include "view/MarbleNumbers.h"

#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRays.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "view/CameraFollow.h"
#include "view/SymbolArt.h"
#include "view/ViewAidPrefs.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace mt {

namespace {

// Each LateUpdate gathers what the labels depend on into a key, and the list is rebuilt and handed
// to the shared ScreenLabels only when that key differs from the last one or tweens are playing.
// The rebuild walks the chosen part's marbles, drops those that are filled, inactive, too near,
// too small or off the screen, and casts a ray for the rest. Survivors get ink that contrasts with
// their material's colour. Disabling clears both the shared list and the stored key, so work
// starts afresh afterwards.
constexpr glm::vec4 kDarkInk{0.09f, 0.10f, 0.15f, 1.0f};
constexpr glm::vec4 kLightInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kSymbolFullPixels = 20.0f;

const engine::Camera* CameraOf(const GamePlayController& gp) {
    const CameraFollow* rig = gp._cameraFollow.Get();
    return rig ? rig->Camera.Get() : nullptr;
}

// Green weighs most: against the 0.5 threshold in Collect, pure green (0.7152) counts as light,
// pure red (0.2126) as dark.
float Luminance(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A marble's centre and radius in the world. The part's matrix is worked out once per part: a
// big part has thousands of marbles and walking each one's parents every frame costs milliseconds.
struct Placed {
    glm::vec3 centre;
    float radius;
};

Placed PlaceOf(const Marbles& marble, const engine::Transform& part, const glm::mat4& partToWorld,
               const glm::vec3& partScale) {
    const engine::Collider* collider = marble.GetGameObject().GetComponent<engine::Collider>();
    const float local = collider ? collider->LocalRadius() : 0.5f;
    const engine::Transform& t = marble.GetTransform();
    // The shared part matrix holds only for direct children; a marble parented elsewhere goes the
    // slow way through its own world position and scale.
    if (t.Parent() != &part) {
        const glm::vec3 s = t.LossyScale();
        return {t.Position(), local * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)})};
    }
    // The largest axis sets the radius, so an unevenly scaled marble is measured by its widest
    // side: part scale 2, marble scale (1, 1, 1.5) and local radius 0.5 give 1.5.
    const glm::vec3 s = glm::abs(partScale * t.LocalScale());
    return {glm::vec3(partToWorld * glm::vec4(t.LocalPosition(), 1.0f)), local * std::max({s.x, s.y, s.z})};
}

} // namespace

// Opacity jumps from 0 to 0.25 at 18 pixels, then rises evenly to 1 at 32: a marble 25 pixels wide
// is half way, so 0.25 + 0.75 * 0.5 = 0.625.
float MarbleNumbers::NumberAlpha(float diameterPixels) {
    if (diameterPixels < kNumberPixels) return 0.0f;
    const float t = std::clamp((diameterPixels - kNumberPixels) / (kNumberFullPixels - kNumberPixels), 0.0f, 1.0f);
    return kFaintest + (1.0f - kFaintest) * t;
}

void MarbleNumbers::OnDisable() {
    // A default key has settings -1, which LateUpdate never produces, so the first update after
    // enabling cannot match it and refills the cleared list.
    last_ = {};
    engine::ScreenLabels::Current().Clear();
}

void MarbleNumbers::LateUpdate() {
    const GamePlayController* gp = gamePlayController.Get();
    const bool numbers = ViewAidPrefs::NumbersOn();
    const bool symbols = ViewAidPrefs::GetColourAid() == ColourAid::Symbols;
    const engine::Camera* camera = gp ? CameraOf(*gp) : nullptr;
    const engine::GameObject* model = gp ? gp->transformModel.Get() : nullptr;
    Key key;
    if (camera != nullptr && model != nullptr) {
        key.camera = camera->GetTransform().LocalToWorldMatrix();
        key.model = model->GetTransform().LocalToWorldMatrix();
        key.fieldOfView = camera->FieldOfView();
    }
    key.screen = glm::vec2(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    key.looks = engine::MeshRenderer::GlobalVersion();
    // Two switches packed as bits, giving 0 to 3: numbers alone is 1, symbols alone 2.
    key.settings = (numbers ? 1 : 0) + (symbols ? 2 : 0);
    const PartTheModel* part = gp ? gp->ChosenPart() : nullptr;
    key.part = part;
    if (part != nullptr) key.partPose = part->GetTransform().LocalToWorldMatrix();
    // Marbles move inside their part only under tweens (shakes, pulses, slides): while any
    // plays, the list is worked out every frame.
    const bool still = engine::Tweens::PlayingCount() == 0;
    if (still && key == last_) return;
    last_ = key;
    // With both aids off, or no playable part, Collect returns an empty list, and setting that is
    // what removes the old labels.
    engine::ScreenLabels::Current().Set(Collect(numbers, symbols));
}

bool MarbleNumbers::SeenFromCamera(const Marbles& marble, glm::vec3 centre, glm::vec3 eye) const {
    const glm::vec3 to = centre - eye;
    // The ray stops at the marble's centre, so things behind it cannot matter, and the nearest hit
    // must be the marble's own object. Hitting nothing counts as unseen. The controller handle is
    // not checked here because Collect has done so.
    engine::RaycastHit hit;
    return engine::Physics::Raycast({eye, to}, glm::length(to), gamePlayController->mask, hit) &&
           hit.gameObject == &marble.GetGameObject();
}

std::vector<engine::ScreenLabel> MarbleNumbers::Collect(bool numbers, bool symbols) const {
    std::vector<engine::ScreenLabel> out;
    const GamePlayController* gp = gamePlayController.Get();
    const PartTheModel* part = gp ? gp->ChosenPart() : nullptr;
    const engine::Camera* camera = gp ? CameraOf(*gp) : nullptr;
    const ModelController* model = gp ? gp->model.Get() : nullptr;
    if ((!numbers && !symbols) || part == nullptr || camera == nullptr || model == nullptr || model->isDone ||
        !part->GetGameObject().ActiveInHierarchy())
        return out;
    const ItemColorBucket* bucket = gp->itemColorBucketChoose.Get();
    const int lit = bucket ? bucket->Number : -1;
    const glm::vec2 screen(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    // Pixels covered by one world unit at depth 1. With a 1000 pixel high screen and a 90 degree
    // field of view it is 500, so a marble of radius 0.1 at depth 5 is 0.2 / 5 * 500 = 20 pixels
    // wide.
    const float pixelsPerUnit = 0.5f * screen.y / std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
    const glm::vec3 eye = camera->GetTransform().Position();
    const engine::Transform& partTransform = part->GetTransform();
    const glm::mat4 partToWorld = partTransform.LocalToWorldMatrix();
    const glm::vec3 partScale = partTransform.LossyScale();
    const engine::ScreenProjection project(*camera, screen);
    const engine::PhysicsWorld::SteadyCasts steady(engine::Physics::Current());
    for (const MarblesHandle& handle : part->MarblesList) {
        const Marbles* marble = handle.Get();
        if (marble == nullptr || marble->isFillColor || !marble->GetGameObject().ActiveInHierarchy()) continue;
        const Placed placed = PlaceOf(*marble, partTransform, partToWorld, partScale);
        const glm::vec3 at = project(placed.centre);
        // Must come before the division by depth below, which would blow up or turn negative for a
        // marble at or behind the camera.
        if (at.z <= camera->nearClipPlane) continue;
        const float diameter = 2.0f * placed.radius / at.z * pixelsPerUnit;
        const bool symbol = symbols && marble->Number == lit && diameter >= kSymbolPixels;
        const bool number = numbers && diameter >= kNumberPixels;
        const glm::vec2 centre(at);
        // The margin of a whole diameter keeps marbles that are partly off the screen. The ray
        // cast is the costly test, so it stands last and runs only when the others have passed.
        if ((!symbol && !number) || centre.x < -diameter || centre.y < -diameter || centre.x > screen.x + diameter ||
            centre.y > screen.y + diameter || !SeenFromCamera(*marble, placed.centre, eye))
            continue;
        engine::ScreenLabel label;
        label.center = centre;
        label.diameter = diameter;
        const engine::MeshRenderer* renderer = marble->_renderer.Get();
        // A marble without a renderer or material counts as dark and gets light ink with a dark
        // halo.
        const bool light =
            renderer && renderer->SharedMaterial() && Luminance(renderer->SharedMaterial()->color) > 0.5f;
        label.ink = light ? kDarkInk : kLightInk;
        label.halo = light ? kLightInk : kDarkInk;
        // One opacity for the label: the symbol's (which shows from smaller sizes) or the number's.
        label.alpha = 0.0f;
        if (symbol) {
            label.symbol = SymbolArt::Symbol(marble->Number);
            // The floor of 0.25 holds from 12 to 14 pixels, then opacity climbs to 1 at 20; 16
            // pixels gives 0.5.
            label.alpha = std::clamp((diameter - kSymbolPixels) / (kSymbolFullPixels - kSymbolPixels), kFaintest, 1.0f);
        }
        if (number) {
            label.text = std::to_string(marble->Number);
            // The stronger opacity wins: at 20 pixels the number alone would be about 0.36, but
            // beside a symbol it is drawn at 1.
            label.alpha = std::max(label.alpha, NumberAlpha(diameter));
        }
        out.push_back(std::move(label));
    }
    return out;
}

} // namespace mt
