// Keys and controller input turned into the colouring screen's actions, back steps and the help.
#include "view/PlayControls.h"

#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "view/BackNavigation.h"
#include "view/CameraFollow.h"
#include "view/HelpOverlay.h"
#include "view/PopupStack.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"
#include "view/ZoomInZoomOut.h"
#include "view/scaleWithSlider.h"

#include <algorithm>
#include <array>

namespace mt {

namespace {

using engine::Input;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;

// Reads keys and controller and turns them into the colouring screen's actions. Update handles
// back and help first, since they must work while a popup is open, and goes on only when Playing
// holds. ReadBuckets, ReadView and ReadZoom translate input into positions, steps and degrees;
// ChooseBucket, CycleBucket, Turn and Zoom carry them out. These actions test Playing again
// themselves, as an earlier one in the same frame may have changed the screen, and return whether
// they took effect.
constexpr std::array<Key, 10> kBucketKeys{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5,
                                          Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9, Key::Digit0};

// Two keys for one direction count once, and as the result is 1 or 0, subtracting the opposite
// pair gives -1, 0 or 1.
float Held(Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; }

bool Click(ItemColorBucket& bucket) {
    engine::Button* button = bucket.btnOnClick.Get();
    return button != nullptr && button->Click();
}

// Only CycleBucket asks this; ChooseBucket also clicks a bucket that has no marbles left.
bool HasMarbles(const ItemColorBucket* bucket) {
    return bucket != nullptr && bucket->IsActiveAndEnabled() && bucket->Quantity > 0;
}

} // namespace

bool PlayControls::Playing() const {
    const GamePlayController* gp = gamePlay.Get();
    const PopupUIGamePlay* overlay = hud.Get();
    if (gp == nullptr || overlay == nullptr || !gp->IsActiveAndEnabled() || !overlay->IsActiveAndEnabled())
        return false;
    const engine::GameObject* surface = overlay->InputController.Get();
    // Needs a loaded model, an active input surface and no popup on the stack, so keys cannot
    // colour or turn anything behind a popup.
    return surface != nullptr && surface->ActiveInHierarchy() && gp->model && PopupStack::Top() == nullptr;
}

bool PlayControls::ChooseBucket(int position) {
    const PopupUIGamePlay* overlay = hud.Get();
    ColorBucketController* row = overlay != nullptr ? overlay->colorBucketController.Get() : nullptr;
    // Positions count from 1, as on the keys; anything outside the row is refused.
    if (!Playing() || row == nullptr || position < 1 || position > static_cast<int>(row->ColorBucket.size()))
        return false;
    ItemColorBucket* bucket = row->ColorBucket[static_cast<std::size_t>(position - 1)].Get();
    return bucket != nullptr && bucket->IsActiveAndEnabled() && Click(*bucket);
}

bool PlayControls::CycleBucket(int step) {
    const PopupUIGamePlay* overlay = hud.Get();
    ColorBucketController* row = overlay != nullptr ? overlay->colorBucketController.Get() : nullptr;
    const GamePlayController* gp = gamePlay.Get();
    if (!Playing() || row == nullptr || row->ColorBucket.empty()) return false;
    const int count = static_cast<int>(row->ColorBucket.size());
    int from = step > 0 ? -1 : count; // nothing chosen: the first (or last) with marbles
    for (int i = 0; i < count; ++i)
        if (row->ColorBucket[static_cast<std::size_t>(i)].Get() == gp->itemColorBucketChoose.Get()) from = i;
    for (int n = 1; n <= count; ++n) {
        // Wraps both ways. The remainder of a negative number is negative in C++, so count is
        // added before the second remainder: with 5 buckets, stepping back from 0 gives -1, then
        // 4. With nothing chosen, from is -1 or 5 and the first step lands on 0 or 4.
        const int i = ((from + step * n) % count + count) % count;
        ItemColorBucket* bucket = row->ColorBucket[static_cast<std::size_t>(i)].Get();
        // The last round comes back to the chosen bucket, which is skipped, so false means no
        // other bucket has marbles.
        if (i != from && HasMarbles(bucket)) return Click(*bucket);
    }
    return false;
}

bool PlayControls::Turn(glm::vec2 degrees) {
    const GamePlayController* gp = gamePlay.Get();
    RotateWithMouse* rotate = gp != nullptr ? gp->RotateWithMouse.Get() : nullptr;
    // A paused drag handler blocks turning by keys and stick too.
    if (!Playing() || rotate == nullptr || rotate->isPause) return false;
    engine::GameObject* model = rotate->target.Get();
    engine::GameObject* pivot = rotate->objectCenter.Get();
    if (model == nullptr || pivot == nullptr) return false;
    // As the drag handler turns: about the world up axis, then the world right axis, through the pivot.
    engine::Transform& turned = model->GetTransform();
    turned.RotateAround(pivot->GetTransform().Position(), glm::vec3(0, 1, 0), -degrees.x);
    turned.RotateAround(pivot->GetTransform().Position(), glm::vec3(1, 0, 0), degrees.y);
    return true;
}

bool PlayControls::Zoom(float degrees) {
    const GamePlayController* gp = gamePlay.Get();
    const CameraFollow* rig = gp != nullptr ? gp->_cameraFollow.Get() : nullptr;
    engine::Camera* camera = rig != nullptr ? rig->Camera.Get() : nullptr;
    if (!Playing() || camera == nullptr) return false;
    // A smaller field of view looks closer, so positive degrees zoom in. At either limit the value
    // stays put and the method still returns true.
    const float fieldOfView =
        std::clamp(camera->FieldOfView() - degrees, ZoomInZoomOut::kMinFieldOfView, ZoomInZoomOut::kMaxFieldOfView);
    camera->SetFieldOfView(fieldOfView);
    // The slider shows the zoom, and sets it while the screen is locked: it must agree.
    if (scaleWithSlider* slider = hud->ScaleWithSlider.Get()) slider->SetSlider(fieldOfView);
    return true;
}

bool PlayControls::ResetView() {
    GamePlayController* gp = gamePlay.Get();
    engine::Button* reset = gp != nullptr ? gp->BtnScale.Get() : nullptr;
    // Goes through the reset button itself, so the key works only while that button is active and
    // enabled.
    return Playing() && reset != nullptr && reset->IsActiveAndEnabled() && reset->Click();
}

bool PlayControls::FindRequested() {
    if (findListeners_.empty()) {
        engine::Log::Debug("find asked for; no hint is bound");
        return false;
    }
    // Runs over a copy, so a listener may add or remove listeners without upsetting the loop.
    for (const auto& listener : std::vector<std::function<void()>>(findListeners_))
        listener();
    return true;
}

void PlayControls::Update() {
    if (Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B)) BackNavigation::Back();
    if (Input::GetKeyDown(Key::F1) || Input::GetKeyDown(Key::Question))
        if (HelpOverlay* overlay = help.Get()) overlay->Toggle();
    if (!Playing()) {
        // Forgets the time held, so a zoom key kept down through a popup waits the full delay
        // again before it repeats.
        zoomHeld_ = 0.0f;
        return;
    }
    // Unscaled time keeps turning and zooming at the same speed when the game clock is slowed.
    const float dt = engine::World::Current().GetClock().UnscaledDeltaTime();
    ReadBuckets();
    ReadView(dt);
    ReadZoom(dt);
    if (Input::GetKeyDown(Key::R)) ResetView();
    if (Input::GetKeyDown(Key::H) || Input::GetPadButtonDown(PadButton::Y)) FindRequested();
}

void PlayControls::ReadBuckets() {
    // Digit0 sits last, at index 9, so it chooses position 10.
    for (std::size_t i = 0; i < kBucketKeys.size(); ++i)
        if (Input::GetKeyDown(kBucketKeys[i])) ChooseBucket(static_cast<int>(i) + 1);
    const bool back = Input::GetKey(Key::Shift);
    if (Input::GetKeyDown(Key::Tab)) CycleBucket(back ? -1 : 1);
    if (Input::GetPadButtonDown(PadButton::RightShoulder)) CycleBucket(1);
    if (Input::GetPadButtonDown(PadButton::LeftShoulder)) CycleBucket(-1);
}

void PlayControls::ReadView(float dt) {
    const glm::vec2 keys(Held(Key::Right, Key::D) - Held(Key::Left, Key::A),
                         Held(Key::Up, Key::W) - Held(Key::Down, Key::S));
    const glm::vec2 stick(Input::GetPadAxis(PadAxis::LeftX), Input::GetPadAxis(PadAxis::LeftY));
    // Rates per second times the frame time, so the turn does not depend on the frame rate. Keys
    // and stick add up when used together.
    const glm::vec2 degrees = (keys * kTurnDegreesPerSecond + stick * kStickTurnDegreesPerSecond) * dt;
    if (degrees != glm::vec2(0.0f)) Turn(degrees);
}

// A key press zooms one fixed step at once. If the key stays down, nothing more happens until
// kZoomRepeatAfterSeconds has passed; then the zoom runs steadily, scaled by frame time. A short
// tap therefore gives exactly one step.
void PlayControls::ReadZoom(float dt) {
    const float in = Held(Key::Plus, Key::PageUp) - Held(Key::Minus, Key::PageDown);
    const bool pressed = Input::GetKeyDown(Key::Plus) || Input::GetKeyDown(Key::PageUp) ||
                         Input::GetKeyDown(Key::Minus) || Input::GetKeyDown(Key::PageDown);
    // Opposite keys held together cancel out and count as released, which restarts the delay.
    if (in == 0.0f) {
        zoomHeld_ = 0.0f;
    } else if (pressed) {
        zoomHeld_ = 0.0f;
        Zoom(in * kZoomStepDegrees);
    } else {
        zoomHeld_ += dt;
        if (zoomHeld_ >= kZoomRepeatAfterSeconds) Zoom(in * kZoomDegreesPerSecond * dt);
    }
    // The triggers need no delay, as their pull sets the speed; both pulled equally cancel out.
    const float trigger = Input::GetPadAxis(PadAxis::RightTrigger) - Input::GetPadAxis(PadAxis::LeftTrigger);
    if (trigger != 0.0f) Zoom(trigger * kZoomDegreesPerSecond * dt);
}

} // namespace mt
