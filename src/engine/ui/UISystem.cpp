// UI layout from rect transforms, draw order by canvas and hierarchy, and the UI raycaster.
#include "engine/ui/UISystem.h"

#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// Below this an element counts as faded out: it is not hit any more.
constexpr float kVisibleAlpha = 0.001f;

// Turns the canvases and the object trees below them into a flat list of graphics with screen
// rectangles, and answers pointer hits from that same list. Collect sorts the live canvases, gives
// each a root frame and walks its children depth first, deriving each child's frame from its
// parent's. Raycast reads the list backwards, then climbs from the hit graphic to a handler.
// Locate builds the same frames for a single object by climbing to its canvas first, so its result
// agrees with the drawn layout.
const Canvas* EnabledCanvas(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->Enabled() ? canvas : nullptr;
}

glm::vec4 TintOf(const GameObject& object, const Graphic& graphic) {
    const Button* button = object.GetComponent<Button>();
    glm::vec4 color = graphic.Color();
    if (button != nullptr && button->Enabled()) color *= button->Tint();
    return color;
}
} // namespace

// The callback captures this, so it must not run once the system is gone; raycaster_ holds the
// connection.
UISystem::UISystem(World& world) : world_(world) {
    raycaster_ = world.GetSystem<EventSystem>().AddRaycaster([this](glm::vec2 p) { return Raycast(p); },
                                                             EventSystem::kFrontOrder, true);
}

UISystem& UISystem::Current() { return World::Current().GetService<UISystem>(); }

void UISystem::Add(Canvas& canvas) {
    // Adding a canvas again replaces its entry with a newer order number, so it moves in front of
    // canvases that tie with it on mode and sorting order.
    Remove(canvas);
    canvases_.push_back({Handle<Canvas>(&canvas), nextOrder_++});
}

void UISystem::Remove(Canvas& canvas) {
    // Also sweeps out entries whose canvas no longer exists.
    std::erase_if(canvases_, [&](const Entry& e) { return e.canvas.Get() == &canvas || !e.canvas; });
}

glm::vec2 UISystem::ScreenSize() const {
    const InputSystem& input = world_.GetSystem<InputSystem>();
    return {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

std::vector<const Canvas*> UISystem::SortedCanvases() const {
    std::vector<const Entry*> live;
    for (const Entry& e : canvases_)
        if (const Canvas* c = e.canvas.Get(); c != nullptr && c->IsActiveAndEnabled()) live.push_back(&e);
    // Render mode outranks sorting order: a canvas with a lower mode value draws first however
    // high its sorting order. Registration order settles the remaining ties.
    std::stable_sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) {
        const Canvas& ca = *a->canvas.Get();
        const Canvas& cb = *b->canvas.Get();
        if (ca.renderMode != cb.renderMode) return ca.renderMode < cb.renderMode;
        if (ca.sortingOrder != cb.sortingOrder) return ca.sortingOrder < cb.sortingOrder;
        return a->order < b->order;
    });
    std::vector<const Canvas*> out;
    for (const Entry* e : live)
        out.push_back(e->canvas.Get());
    return out;
}

UISystem::Frame UISystem::RootFrame(const Canvas& canvas, glm::vec2 screenSize) {
    const float scale = canvas.ScaleFactor(screenSize);
    Frame frame;
    frame.scale = glm::vec2(scale);
    // The root rectangle is in reference units: a 1920x1080 screen at scale 2 gives 960x540, which
    // the frame's scale turns back into pixels.
    frame.rect = {glm::vec2(0.0f), screenSize / scale};
    frame.raycast = canvas.renderMode == Canvas::RenderMode::Overlay;
    return frame;
}

UISystem::Frame UISystem::ChildFrame(const Frame& parent, const GameObject& child) {
    Frame frame = parent;
    const RectTransform* rt = child.GetComponent<RectTransform>();
    frame.rect = rt != nullptr ? rt->ComputeRect(parent.rect) : parent.rect;
    // The object's local scale shrinks or grows it about its pivot, and everything below it.
    const glm::vec2 s(child.GetTransform().LocalScale());
    const glm::vec2 pivot = frame.rect.At(rt != nullptr ? rt->Pivot() : glm::vec2(0.5f));
    // Shifts the origin so the pivot stays put on screen. With parent origin 0, parent scale 2,
    // pivot 100 and local scale 0.5, the origin is 100 and the scale 1, so the pivot maps to 200,
    // just as it would unscaled.
    frame.origin = parent.origin + parent.scale * pivot * (1.0f - s);
    frame.scale = parent.scale * s;
    if (const Animator* animator = child.GetComponent<Animator>(); animator != nullptr && animator->Enabled())
        frame.alpha *= animator->Alpha();
    // Alpha multiplies down the tree, so one faded ancestor stops hits on everything below it. A
    // child can't turn hits back on once its parent's frame has them off.
    frame.raycast = parent.raycast && frame.alpha > kVisibleAlpha;
    return frame;
}

std::vector<UIDrawItem> UISystem::Collect() const { return Collect(ScreenSize()); }

std::vector<UIDrawItem> UISystem::Collect(glm::vec2 screenSize) const {
    std::vector<UIDrawItem> out;
    for (const Canvas* canvas : SortedCanvases()) {
        const GameObject& root = canvas->GetGameObject();
        const bool background = canvas->renderMode == Canvas::RenderMode::Background;
        const Frame frame = RootFrame(*canvas, screenSize);
        // The canvas object's own graphic goes out first, so it lies behind its children.
        Emit(root, frame, background, out);
        for (const Transform* child : root.GetTransform().Children())
            Visit(child->GetGameObject(), frame, background, out);
    }
    return out;
}

void UISystem::Visit(const GameObject& object, const Frame& parent, bool background, std::vector<UIDrawItem>& out) {
    // A nested canvas draws as a root of its own.
    if (!object.ActiveInHierarchy() || EnabledCanvas(object) != nullptr) return;
    const Frame frame = ChildFrame(parent, object);
    Emit(object, frame, background, out);
    for (const Transform* child : object.GetTransform().Children())
        Visit(child->GetGameObject(), frame, background, out);
}

void UISystem::Emit(const GameObject& object, const Frame& frame, bool background, std::vector<UIDrawItem>& out) {
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->Enabled()) continue;
        glm::vec4 color = TintOf(object, *graphic);
        color.a *= frame.alpha;
        // Only the vertical scale is passed on for font sizes and borders; the rectangle itself
        // uses both axes.
        out.push_back(
            {graphic, frame.Screen(), frame.scale.y, color, background, frame.raycast && graphic->RaycastTarget()});
        return; // an object draws at most one graphic: the first enabled one
    }
}

Component* UISystem::Raycast(glm::vec2 screenPos) const {
    const std::vector<UIDrawItem> items = Collect();
    // The list runs back to front, so the first hit from the end is the topmost graphic. The
    // layout is collected afresh for each call, so the hit test uses current positions.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycast || !it->rect.Contains(screenPos)) continue;
        Component* handler = HandlerFor(it->graphic->GetGameObject());
        return handler != nullptr ? handler : it->graphic;
    }
    return nullptr;
}

Component* UISystem::HandlerFor(const GameObject& hit) {
    for (const GameObject* object = &hit; object != nullptr;) {
        for (const auto& component : object->Components())
            if (dynamic_cast<IPointerHandler*>(component.get()) != nullptr && component->IsActiveAndEnabled())
                return component.get();
        // Tested after the components, so a handler on the canvas object itself still counts, but
        // nothing above that canvas does.
        if (EnabledCanvas(*object) != nullptr) break;
        const Transform* parent = object->GetTransform().Parent();
        object = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

std::optional<UIRect> UISystem::ScreenRectOf(const GameObject& object) const {
    if (!object.ActiveInHierarchy()) return std::nullopt;
    const std::optional<Frame> frame = Locate(object, ScreenSize());
    if (!frame) return std::nullopt;
    return frame->Screen();
}

// Recurses up to the nearest enabled canvas, then applies ChildFrame on the way back down.
// Reaching a root object without finding a canvas gives nothing, and that result passes through
// every level.
std::optional<UISystem::Frame> UISystem::Locate(const GameObject& object, glm::vec2 screenSize) {
    if (const Canvas* canvas = EnabledCanvas(object)) return RootFrame(*canvas, screenSize);
    const Transform* parent = object.GetTransform().Parent();
    if (parent == nullptr) return std::nullopt;
    const std::optional<Frame> above = Locate(parent->GetGameObject(), screenSize);
    if (!above) return std::nullopt;
    return ChildFrame(*above, object);
}

} // namespace engine
