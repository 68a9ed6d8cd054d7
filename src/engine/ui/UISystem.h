// The world's UI: its canvases, their layout each frame, and the pointer's way into the topmost element.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/ScopedConnection.h"
#include "engine/scene/WorldService.h"
#include "engine/ui/UIDrawItem.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class World;

// Made with the first canvas. It puts a raycaster in front of the input layer's hit-test chain,
// so a press reaches the topmost UI graphic first: that graphic's nearest pointer handler (on
// its object or an ancestor below the canvas) receives it, and a graphic with no handler still
// swallows it. Hidden and fully faded elements are not hit; background canvases never are.
// Layout is computed on demand from the rect transforms, so it holds headless too.
class UISystem : public WorldService {
public:
    explicit UISystem(World& world);

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    // Every graphic to draw, back to front, for the input layer's screen size or a given one.
    std::vector<UIDrawItem> Collect() const;
    std::vector<UIDrawItem> Collect(glm::vec2 screenSize) const;
    // What a press at this screen position (pixels from the bottom left) goes to, or nullptr.
    Component* Raycast(glm::vec2 screenPos) const;
    // Where an element lies on screen; nothing when it is not under an enabled canvas.
    std::optional<UIRect> ScreenRectOf(const GameObject& object) const;
    glm::vec2 ScreenSize() const;
    // The enabled canvases, back to front, as they draw.
    std::vector<const Canvas*> SortedCanvases() const;

    // The current world's UI, made on first use.
    static UISystem& Current();

private:
    // Maps an element's own units to screen pixels: screen = origin + scale * p.
    struct Frame {
        glm::vec2 origin{0.0f};
        glm::vec2 scale{1.0f};
        UIRect rect; // the element's rectangle in its own units
        float alpha = 1.0f;
        bool raycast = true;
        UIRect Screen() const { return {origin + scale * rect.min, scale * rect.size}; }
    };
    struct Entry {
        Handle<Canvas> canvas;
        std::uint64_t order;
    };

    static Frame RootFrame(const Canvas& canvas, glm::vec2 screenSize);
    static Frame ChildFrame(const Frame& parent, const GameObject& child);
    static void Visit(const GameObject& object, const Frame& frame, bool background, std::vector<UIDrawItem>& out);
    static void Emit(const GameObject& object, const Frame& frame, bool background, std::vector<UIDrawItem>& out);
    static std::optional<Frame> Locate(const GameObject& object, glm::vec2 screenSize);
    static Component* HandlerFor(const GameObject& hit);

    World& world_;
    ScopedConnection raycaster_; // the UI's place at the front of the hit-test chain
    std::vector<Entry> canvases_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace engine
