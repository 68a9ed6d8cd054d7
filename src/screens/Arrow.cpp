// The reward popup's arrow: its sweep along the bar and the zone contacts that set the multiplier.
#include "screens/Arrow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupRVGold.h"

#include <charconv>

namespace mt {

namespace {

// Moves the arrow along its parent bar and turns its position into zone contacts. Each frame
// Update works out the next x and passes it to MoveTo, which places the arrow, looks up the zone
// under it and calls OnTriggerEnter when that zone is a new one. The contact then hands the number
// in the zone's name to the popup. The last zone is remembered in zone_, so a zone is reported on
// entry and not on every frame spent in it.
engine::RectTransform* RectOf(const engine::GameObject& object) { return object.GetComponent<engine::RectTransform>(); }

} // namespace

int Arrow::ZoneNumber(const engine::GameObject& zone) {
    const std::string& name = zone.Name();
    if (name.size() < 2 || (name[0] != 'x' && name[0] != 'X')) return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    // The whole rest of the name must be digits that fit an int: "x5" gives 5, while "x5b" stops
    // early and gives 0, as does an overflow.
    return error == std::errc() && end == name.data() + name.size() ? number : 0;
}

void Arrow::OnEnable() {
    // A fresh opening reports the zone the arrow rests on, so the ad button never shows a stale amount.
    zone_ = {};
    if (const engine::RectTransform* rect = RectOf(GetGameObject())) MoveTo(rect->AnchoredPosition().x);
}

void Arrow::Update() {
    const engine::RectTransform* rect = RectOf(GetGameObject());
    if (rect == nullptr) return;
    const float half = HalfRange();
    float x = rect->AnchoredPosition().x + direction_ * sweepSpeed * engine::World::Current().GetClock().DeltaTime();
    // The step past the end is cut back so the arrow cannot leave the bar: with half at 300, a
    // step to 304 turns round and stays at 300.
    if (x > half || x < -half) {
        direction_ = -direction_;
        x = glm::clamp(x, -half, half);
    }
    MoveTo(x);
}

void Arrow::MoveTo(float x) {
    engine::RectTransform* rect = RectOf(GetGameObject());
    if (rect == nullptr) return;
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    engine::GameObject* zone = ZoneUnder(x);
    // Moving into a gap clears zone_ without a report, so the popup keeps its last amount and
    // coming back into the same zone reports it again.
    if (zone == zone_.Get()) return;
    zone_ = zone;
    if (zone != nullptr) OnTriggerEnter(*zone);
}

void Arrow::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag(kZoneTag)) return;
    if (PopupRVGold* popup = popupRvGold.Get()) popup->MultiplyAmountGold(ZoneNumber(other));
}

float Arrow::HalfRange() const {
    const engine::Transform* bar = GetTransform().Parent();
    const engine::RectTransform* rect = bar != nullptr ? RectOf(bar->GetGameObject()) : nullptr;
    return rect != nullptr ? rect->SizeDelta().x * 0.5f : 0.0f;
}

// The zones are the arrow's siblings; the bar's own rectangle, from its size, places them.
engine::GameObject* Arrow::ZoneUnder(float x) const {
    const engine::Transform* bar = GetTransform().Parent();
    const engine::RectTransform* barRect = bar != nullptr ? RectOf(bar->GetGameObject()) : nullptr;
    if (barRect == nullptr) return nullptr;
    const engine::UIRect space{glm::vec2(0.0f), barRect->SizeDelta()};
    // Shifts x from the bar's middle to its left edge: on a bar 600 wide, -100 becomes 200.
    const float at = space.size.x * 0.5f + x;
    for (engine::Transform* child : bar->Children()) {
        engine::GameObject& zone = child->GetGameObject();
        const engine::RectTransform* rect = RectOf(zone);
        if (&zone == &GetGameObject() || rect == nullptr || !zone.CompareTag(kZoneTag)) continue;
        // The left edge counts and the right one does not, so touching zones never both match;
        // where zones overlap, the first child wins.
        const engine::UIRect r = rect->ComputeRect(space);
        if (at >= r.min.x && at < r.Max().x) return &zone;
    }
    return nullptr;
}

} // namespace mt
