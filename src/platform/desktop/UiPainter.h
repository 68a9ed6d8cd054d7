// Draws the laid-out UI with ImGui: images (simple, sliced, filled), text labels and colour pickers.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/UIDrawItem.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

struct ImDrawList;

namespace engine {
class ColorPicker;
class Image;
class Text;
} // namespace engine

namespace platform {

class ImGuiLayer;
class TextureCache;

class UiPainter {
public:
    UiPainter(ImGuiLayer& imgui, TextureCache& textures) : imgui_(imgui), textures_(textures) {}

    // Draws the items of one layer (background or not) in order. With widgets (inside the UI
    // window) colour pickers are live ImGui pickers; elsewhere they show their colour.
    void Paint(const std::vector<engine::UIDrawItem>& items, bool background, ImDrawList& list, float screenHeight,
               bool widgets);
    // After the ImGui frame: hands the colours picked during it to their pickers.
    void ApplyPicks();
    // Some picker on screen holds a press: ImGui must see the pointer.
    static bool PickerPressed(const std::vector<engine::UIDrawItem>& items);
    // Changes whenever anything these items would draw changes.
    static std::uint64_t Signature(const std::vector<engine::UIDrawItem>& items);

private:
    struct Box {
        float left, top, right, bottom; // window points, origin top left
    };
    struct Pick {
        engine::Handle<engine::ColorPicker> picker;
        glm::vec4 color;
    };

    static Box BoxOf(const engine::UIDrawItem& item, float screenHeight);
    void PaintImage(const engine::UIDrawItem& item, const engine::Image& image, Box box, ImDrawList& list);
    void PaintSliced(const engine::UIDrawItem& item, const engine::Image& image, Box box, ImDrawList& list);
    void PaintFilled(const engine::UIDrawItem& item, const engine::Image& image, Box box, ImDrawList& list);
    void PaintText(const engine::UIDrawItem& item, const engine::Text& text, Box box, ImDrawList& list);
    void PaintPicker(const engine::UIDrawItem& item, engine::ColorPicker& picker, Box box, ImDrawList& list,
                     bool widgets);

    ImGuiLayer& imgui_;
    TextureCache& textures_;
    std::vector<Pick> picks_;
};

} // namespace platform
