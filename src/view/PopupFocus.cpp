// The popup focus: which button it is on, how the keys move it, and the ring drawn round it.
#include "view/PopupFocus.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "view/PopupStack.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mt {

namespace {

using engine::Input;
using engine::Key;
using engine::PadButton;

constexpr int kRingSide = 64;
constexpr float kRingRadius = 24.0f;
constexpr float kRingStroke = 6.0f;

// Signed distance to a rounded square of the ring's texture, in pixels.
float RoundedSquare(glm::vec2 p, float half, float radius) {
    // Taking the absolute value folds the four quadrants into one. The result is negative inside
    // and positive outside: with half 31 and radius 24, the point (31, 0) gives q = (24, -7) and a
    // distance of 0, and the middle gives -31.
    const glm::vec2 q = glm::abs(p) - glm::vec2(half - radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

glm::vec2 Centre(const engine::Button& button) {
    glm::vec2 centre(0.0f), size(0.0f);
    // The result is not checked: a button without a screen rectangle counts as lying at (0, 0).
    // Those from PopupStack::Buttons had one when they were listed.
    PopupStack::ScreenRect(button, centre, size);
    return centre;
}

bool AnyKey(std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKeyDown(k); });
}

} // namespace

engine::SpriteRef PopupFocus::RingSprite() {
    // Drawn on the first call and shared by later ones.
    static const engine::SpriteRef sprite = [] {
        auto texture = std::make_shared<engine::Texture>();
        texture->width = texture->height = kRingSide;
        // Every channel starts at 255 and the loop rewrites only the alpha, so the texture is
        // plain white and the image's own colour tints it.
        texture->pixels.resize(static_cast<std::size_t>(kRingSide * kRingSide * 4), 255);
        const float half = kRingSide * 0.5f;
        for (int y = 0; y < kRingSide; ++y)
            for (int x = 0; x < kRingSide; ++x) {
                // Half a pixel is added to measure from pixel centres, which keeps the ring
                // symmetrical about the texture's middle.
                const glm::vec2 p(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
                // Inside the stroke: |distance to the middle of the stroke| under half its width.
                const float d =
                    std::abs(RoundedSquare(p, half - 1.0f, kRingRadius) + kRingStroke * 0.5f) - kRingStroke * 0.5f;
                // Turns the distance into a one-pixel soft edge. Along the middle row on the
                // right, pixels 57 to 62 get d = -0.5 or less and are opaque, while 56 and 63 get
                // d = 0.5 and are clear: a stroke of six pixels.
                const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
                texture->pixels[static_cast<std::size_t>((y * kRingSide + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
            }
        auto made = std::make_shared<engine::Sprite>(*engine::Sprite::FromTexture(texture, "FocusRing"));
        // The outline starts one pixel in and its corners take 24 more, so a border of 26 holds
        // each corner whole. Only the middle 64 - 2 * 26 = 12 pixels stretch.
        made->border = glm::vec4(kRingRadius + 2.0f);
        return engine::SpriteRef(made);
    }();
    return sprite;
}

engine::Button* PopupFocus::Focused() const { return focused_.Get(); }

bool PopupFocus::RingShown() const {
    const engine::Image* image = ring.Get();
    return image != nullptr && image->GetGameObject().ActiveSelf();
}

void PopupFocus::Follow(engine::GameObject* popup) {
    engine::Button* focused = focused_.Get();
    // Has to be worked out before popup_ is overwritten below.
    const bool samePopup = popup != nullptr && popup == popup_.Get();
    const std::vector<engine::Button*> buttons =
        popup != nullptr ? PopupStack::Buttons(*popup) : std::vector<engine::Button*>{};
    const bool stillThere = std::find(buttons.begin(), buttons.end(), focused) != buttons.end();
    popup_ = popup;
    // The focus stays only while its button can still be pressed. If that button is disabled or
    // hidden, the focus returns to the first one, even in the same popup.
    if (samePopup && stillThere) return;
    focused_ = buttons.empty() ? nullptr : buttons.front();
}

void PopupFocus::Step(int step) {
    engine::GameObject* popup = popup_.Get();
    if (popup == nullptr) return;
    const std::vector<engine::Button*> buttons = PopupStack::Buttons(*popup);
    if (buttons.empty()) return;
    const auto at = std::find(buttons.begin(), buttons.end(), focused_.Get());
    const int count = static_cast<int>(buttons.size());
    // When the focused button is no longer listed, the start is chosen so that a step of +1 lands
    // on the first button and -1 on the last.
    const int from = at == buttons.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
    // The remainder of a negative number is negative in C++, hence the added count. With three
    // buttons, a step of -1 from 0 gives -1, then 2, the last button.
    focused_ = buttons[static_cast<std::size_t>(((from + step) % count + count) % count)];
}

void PopupFocus::Move(glm::vec2 direction) {
    engine::GameObject* popup = popup_.Get();
    engine::Button* focused = focused_.Get();
    // With no focus to measure from, any direction falls back to Step, which itself does nothing
    // without a popup or buttons.
    if (popup == nullptr || focused == nullptr) return Step(1);
    const glm::vec2 from = Centre(*focused);
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* button : PopupStack::Buttons(*popup)) {
        const glm::vec2 offset = Centre(*button) - from;
        const float along = glm::dot(offset, direction);
        // The direction is one unit long in the calls from Update, so along is in screen pixels. A
        // button must lie more than one pixel ahead to count, which rules out neighbours in the
        // same row when moving up or down.
        if (button == focused || along <= 1.0f) continue;
        // Straight ahead beats off to the side: sideways distance counts double.
        const float score = along + 2.0f * std::abs(offset.x * direction.y - offset.y * direction.x);
        // The lowest score wins: a button 100 ahead and level scores 100 and beats one 60 ahead
        // but 30 aside, at 60 + 2 * 30 = 120. On a tie the earlier in reading order stays.
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    // With nothing that way the focus stays put; unlike Step, this does not wrap round.
    if (best != nullptr) focused_ = best;
}

void PopupFocus::Update() {
    // Runs first, so that the keys below act on the popup that is on top now and on a button that
    // can be pressed.
    Follow(PopupStack::Top());
    if (Input::GetMouseButtonDown(0)) visible_ = false;
    if (popup_) {
        const bool shift = Input::GetKey(Key::Shift);
        const bool any = AnyKey({Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right, Key::Return}) ||
                         Input::GetPadButtonDown(PadButton::DpadUp) || Input::GetPadButtonDown(PadButton::DpadDown) ||
                         Input::GetPadButtonDown(PadButton::DpadLeft) ||
                         Input::GetPadButtonDown(PadButton::DpadRight) || Input::GetPadButtonDown(PadButton::A);
        // The first key only shows where the focus is; the next ones move it.
        const bool moves = visible_;
        // Set only after moves has taken the old value; the other way round, the first key would
        // both show the ring and move it.
        if (any) visible_ = true;
        if (moves) {
            if (Input::GetKeyDown(Key::Tab)) Step(shift ? -1 : 1);
            if (Input::GetKeyDown(Key::Up) || Input::GetPadButtonDown(PadButton::DpadUp)) Move({0.0f, 1.0f});
            if (Input::GetKeyDown(Key::Down) || Input::GetPadButtonDown(PadButton::DpadDown)) Move({0.0f, -1.0f});
            if (Input::GetKeyDown(Key::Left) || Input::GetPadButtonDown(PadButton::DpadLeft)) Move({-1.0f, 0.0f});
            if (Input::GetKeyDown(Key::Right) || Input::GetPadButtonDown(PadButton::DpadRight)) Move({1.0f, 0.0f});
        }
        // Not held back by moves: Enter or A presses the focused button even when the ring was
        // hidden until now. Coming after the moves, it presses the button they ended on.
        if (Input::GetKeyDown(Key::Return) || Input::GetPadButtonDown(PadButton::A))
            if (engine::Button* button = focused_.Get()) button->Click();
    }
    PlaceRing();
}

void PopupFocus::PlaceRing() {
    engine::Image* image = ring.Get();
    if (image == nullptr) return;
    engine::Button* focused = focused_.Get();
    glm::vec2 centre(0.0f), size(0.0f);
    // The order of the tests matters: ScreenRect is asked only once there is a button, and centre
    // and size are filled in only when it succeeds.
    const bool shown = visible_ && focused != nullptr && PopupStack::ScreenRect(*focused, centre, size);
    image->GetGameObject().SetActive(shown);
    if (!shown) return;
    // The ring's canvas counts in reference pixels from its bottom left.
    const engine::Canvas* canvas =
        image->GetGameObject().GetTransform().Parent()->GetGameObject().GetComponent<engine::Canvas>();
    // With a scale of 2, a button centred at (400, 300) and 200 by 80 in size puts the ring at
    // (200, 150), sized (220, 100) / 2 = (110, 50).
    const float scale = canvas != nullptr ? canvas->ScaleFactor(engine::UISystem::Current().ScreenSize()) : 1.0f;
    auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>();
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->SetAnchoredPosition(centre / scale);
    // The margin is divided by the scale as well, so it stays 10 screen pixels on any display.
    rect->SetSizeDelta((size + glm::vec2(2.0f * kRingMargin)) / scale);
}

} // namespace mt
