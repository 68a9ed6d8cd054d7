// ImGui drawing of UI graphics: nine-slice and fill geometry, wrapped and aligned text, the live colour picker.
#include "platform/desktop/UiPainter.h"

#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/TextureCache.h"

#include "engine/render/Sprite.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <imgui.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>

namespace platform {

namespace {

using engine::Image;

// Turns laid-out UI items into ImGui draw commands. Paint picks the items of one layer, flips
// their boxes to a top-left origin and hands each to the painter for its kind of graphic, which
// takes textures from the shared cache or fonts from the ImGui layer and adds geometry to the draw
// list. Colours chosen in a live picker are queued in picks_ during painting and reach their
// pickers when ApplyPicks runs. Signature hashes the state the painters read, so two results can
// be compared to see whether the picture changed.
ImU32 Packed(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImTextureID TextureId(unsigned glTexture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(glTexture));
}

// Fractions of a box (x right, y up, 0 to 1) to window points and texture coordinates.
struct UnitMap {
    float left, top, right, bottom;
    glm::vec4 uv; // u0, v0 at the top left; u1, v1 at the bottom right
    // Window y runs down while fy runs up: with top 10 and bottom 110, fy 0.25 lands at 85. Uv
    // flips in the same way, so fy 0 reads the bottom of the sprite.
    ImVec2 Point(float fx, float fy) const { return {left + fx * (right - left), bottom - fy * (bottom - top)}; }
    ImVec2 Uv(float fx, float fy) const { return {uv.x + fx * (uv.z - uv.x), uv.w + fy * (uv.y - uv.w)}; }
};

// The outline of a radial fill in box fractions: the centre, then the square's edge from the
// origin around by the filled angle, corners included so the edges stay straight.
std::vector<glm::vec2> RadialOutline(float amount, int origin, bool clockwise) {
    constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;
    constexpr float kCorner = kQuarter * 0.5f;                              // the corner at 45 degrees
    const float start = (static_cast<float>(origin % 4) - 1.0f) * kQuarter; // bottom, right, top, left
    const float way = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 4.0f * kQuarter;
    std::vector<float> angles{start};
    // Corners one quarter turn apart, from the first one past the start, up to the end.
    const float steps = (start - kCorner) / kQuarter;
    // A clockwise half fill from the top starts at 90 degrees: steps is 0.5, so the first corner
    // is at 45 degrees, the next at -45, and the end at -90. The outline is then centre, top
    // middle, top right, bottom right, bottom middle.
    const float first = kCorner + kQuarter * (clockwise ? std::ceil(steps) - 1.0f : std::floor(steps) + 1.0f);
    // Multiplying by way makes the angle travelled positive in both directions, so one test ends
    // either sweep.
    for (float c = first; (c - start) * way < sweep; c += way * kQuarter)
        angles.push_back(c);
    angles.push_back(start + way * sweep);
    std::vector<glm::vec2> outline{glm::vec2(0.5f)};
    for (float a : angles) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Dividing by the larger component pushes the point from a circle out to the square's
        // edge: 0 degrees gives (1, 0.5), and 45 degrees, where both are 0.707, gives the corner
        // (1, 1).
        outline.push_back(glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y))));
    }
    return outline;
}

// Draws the outline as a fan around its first point. The points are shared between triangles, so n
// of them need n vertices and n - 2 triangles: the five of a half fill make three.
void FillFan(ImDrawList& list, ImTextureID texture, const UnitMap& map, const std::vector<glm::vec2>& outline,
             ImU32 col) {
    if (outline.size() < 3) return;
    const int triangles = static_cast<int>(outline.size()) - 2;
    // Pushed before reserving, so that the reserved indices are counted in a draw command that
    // uses this texture.
    list.PushTextureID(texture);
    list.PrimReserve(triangles * 3, static_cast<int>(outline.size()));
    // Read after PrimReserve, which may start a new vertex offset and reset the index, and before
    // the vertex writes, which advance it.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const glm::vec2& p : outline)
        list.PrimWriteVtx(map.Point(p.x, p.y), map.Uv(p.x, p.y), col);
    for (int i = 0; i < triangles; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
    }
    list.PopTextureID();
}

using Line = std::pair<const char*, const char*>;

// Lines broken at newlines and, between words, at the box's width; a word wider than the box is
// broken where it must.
std::vector<Line> WrapLines(ImFont& font, float size, const std::string& s, float width) {
    std::vector<Line> lines;
    const char* end = s.data() + s.size();
    for (const char* at = s.data();;) {
        const char* newline = std::find(at, end, '\n');
        const char* p = at;
        // The body runs at least once, so an empty stretch between two newlines, or after a last
        // one, still gives an empty line and keeps its height.
        do {
            const char* stop =
                p == newline ? newline : font.CalcWordWrapPositionA(size / font.FontSize, p, newline, width);
            // Guards against a wrap position that makes no progress, which would loop for ever: at
            // least one character is taken, together with its continuation bytes.
            if (stop == p && p < newline) {
                stop = p + 1;
                while (stop < newline && (static_cast<unsigned char>(*stop) & 0xC0) == 0x80)
                    ++stop; // whole UTF-8 characters
            }
            lines.emplace_back(p, stop);
            p = stop;
            // Spaces at a wrap are dropped so the next line doesn't start indented; those right
            // after a newline are kept.
            while (p < newline && *p == ' ')
                ++p;
        } while (p < newline);
        if (newline == end) return lines;
        at = newline + 1;
    }
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }
std::uint64_t Mix(std::uint64_t h, float v) {
    // Mixed by bit pattern, so even the smallest change of a float counts.
    return Mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
}
std::uint64_t Mix(std::uint64_t h, glm::vec4 v) { return Mix(Mix(Mix(Mix(h, v.x), v.y), v.z), v.w); }
// Only the address goes in; what lies behind it has to be mixed separately.
std::uint64_t Mix(std::uint64_t h, const void* p) {
    return Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

std::uint64_t ImageState(std::uint64_t h, const Image& image) {
    const engine::SpriteRef& sprite = image.GetSprite();
    // The version is needed because a texture's pixels can change while the sprite's address stays
    // the same.
    h = Mix(Mix(h, sprite.get()), sprite && sprite->texture ? sprite->texture->version : 0);
    // Origin and the two flags share one number without overlap: origin 2, clockwise, no aspect
    // gives 8 + 2 + 0 = 10.
    h = Mix(Mix(Mix(h, static_cast<std::uint64_t>(image.GetType())), static_cast<std::uint64_t>(image.GetFillMethod())),
            static_cast<std::uint64_t>(image.FillOrigin() * 4 + (image.FillClockwise() ? 2 : 0) +
                                       (image.PreserveAspect() ? 1 : 0)));
    return Mix(h, image.FillAmount());
}

std::uint64_t TextState(std::uint64_t h, const engine::Text& text) {
    h = Mix(h, static_cast<std::uint64_t>(std::hash<std::string>{}(text.GetText())));
    // Size 20, alignment 4 and style 1 give 1280 + 8 + 1 = 1289. The parts stay apart as long as
    // the style is 0 or 1 and the alignment is below 32.
    return Mix(h, static_cast<std::uint64_t>(text.FontSize() * 64 + static_cast<int>(text.Alignment()) * 2 +
                                             static_cast<int>(text.GetFontStyle())));
}

} // namespace

// Item rects measure y up from the bottom of the screen: on a height of 1080, a rect from y 100 to
// 150 gets top 930 and bottom 980.
UiPainter::Box UiPainter::BoxOf(const engine::UIDrawItem& item, float screenHeight) {
    const glm::vec2 max = item.rect.Max();
    return {item.rect.min.x, screenHeight - max.y, max.x, screenHeight - item.rect.min.y};
}

void UiPainter::Paint(const std::vector<engine::UIDrawItem>& items, bool background, ImDrawList& list,
                      float screenHeight, bool widgets) {
    for (const engine::UIDrawItem& item : items) {
        // Fully transparent items are skipped whole, so a picker with zero alpha isn't offered to
        // ImGui either.
        if (item.background != background || item.color.a <= 0.0f) continue;
        const Box box = BoxOf(item, screenHeight);
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) PaintImage(item, *image, box, list);
        else if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) PaintText(item, *text, box, list);
        else if (auto* picker = dynamic_cast<engine::ColorPicker*>(item.graphic))
            PaintPicker(item, *picker, box, list, widgets);
    }
}

void UiPainter::PaintImage(const engine::UIDrawItem& item, const Image& image, Box box, ImDrawList& list) {
    const engine::SpriteRef& sprite = image.GetSprite();
    if (image.PreserveAspect() && sprite && sprite->size.x > 0.0f && sprite->size.y > 0.0f &&
        image.GetType() != Image::Type::Sliced) {
        const float w = box.right - box.left, h = box.bottom - box.top;
        // The smaller ratio lets the whole sprite fit: 100 x 50 in a box of 300 x 100 is scaled by
        // 2 to 200 x 100 and centred, with 50 left free on either side.
        const float fit = std::min(w / sprite->size.x, h / sprite->size.y);
        const float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
        box = {cx - sprite->size.x * fit * 0.5f, cy - sprite->size.y * fit * 0.5f, cx + sprite->size.x * fit * 0.5f,
               cy + sprite->size.y * fit * 0.5f};
    }
    // A sliced image without a border has nothing to slice and falls through to the plain
    // stretched quad.
    if (image.GetType() == Image::Type::Sliced && sprite && sprite->border != glm::vec4(0.0f)) {
        PaintSliced(item, image, box, list);
        return;
    }
    if (image.GetType() == Image::Type::Filled) {
        PaintFilled(item, image, box, list);
        return;
    }
    const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // Without a sprite the cache gives its white texture, and the quad shows the item's plain
    // colour.
    const unsigned texture = textures_.Get(sprite ? sprite->texture.get() : nullptr);
    list.AddImage(TextureId(texture), ImVec2(box.left, box.top), ImVec2(box.right, box.bottom), ImVec2(uv.x, uv.y),
                  ImVec2(uv.z, uv.w), Packed(item.color));
}

void UiPainter::PaintSliced(const engine::UIDrawItem& item, const Image& image, Box box, ImDrawList& list) {
    const engine::Sprite& sprite = *image.GetSprite();
    const ImTextureID texture = TextureId(textures_.Get(sprite.texture.get()));
    // Borders in screen points, shrunk together when the box is smaller than both of them.
    const glm::vec4 b = sprite.border * item.scale;
    const float w = box.right - box.left, h = box.bottom - box.top;
    // Borders of 30 and 30 in a box 40 wide are scaled by 2/3 to 20 each, which leaves the middle
    // column empty instead of letting the sides cross.
    const float sx = b.x + b.z > w ? w / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > h ? h / (b.y + b.w) : 1.0f;
    const float xs[4] = {box.left, box.left + b.x * sx, box.right - b.z * sx, box.right};
    // The border holds left, bottom, right, top in x, y, z, w, so the upper cut uses w and the
    // lower one y.
    const float ys[4] = {box.top, box.top + b.w * sy, box.bottom - b.y * sy, box.bottom};
    const glm::vec2 span(sprite.uv.z - sprite.uv.x, sprite.uv.w - sprite.uv.y);
    const glm::vec2 size = glm::max(sprite.size, glm::vec2(1.0f));
    // Texture cuts use the unscaled border as a share of the sprite's size: 10 of 50 takes a fifth
    // of the span, whatever the item's scale or the box's shrinking.
    const float us[4] = {sprite.uv.x, sprite.uv.x + span.x * sprite.border.x / size.x,
                         sprite.uv.z - span.x * sprite.border.z / size.x, sprite.uv.z};
    const float vs[4] = {sprite.uv.y, sprite.uv.y + span.y * sprite.border.w / size.y,
                         sprite.uv.w - span.y * sprite.border.y / size.y, sprite.uv.w};
    const ImU32 col = Packed(item.color);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            list.AddImage(texture, ImVec2(xs[column], ys[row]), ImVec2(xs[column + 1], ys[row + 1]),
                          ImVec2(us[column], vs[row]), ImVec2(us[column + 1], vs[row + 1]), col);
}

void UiPainter::PaintFilled(const engine::UIDrawItem& item, const Image& image, Box box, ImDrawList& list) {
    const engine::SpriteRef& sprite = image.GetSprite();
    const UnitMap map{box.left, box.top, box.right, box.bottom,
                      sprite ? sprite->uv : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)};
    const ImTextureID texture = TextureId(textures_.Get(sprite ? sprite->texture.get() : nullptr));
    const float amount = image.FillAmount();
    if (amount <= 0.0f) return;
    const ImU32 col = Packed(item.color);
    if (image.GetFillMethod() == Image::FillMethod::Radial360) {
        FillFan(list, texture, map, RadialOutline(amount, image.FillOrigin(), image.FillClockwise()), col);
        return;
    }
    // Origin 1 fills from the right or the top. An amount of 0.25 then covers 0.75 to 1, and
    // otherwise 0 to 0.25.
    const bool fromFar = image.FillOrigin() == 1;
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
    // References to the filled axis, so that one assignment below moves the right edge and the
    // other axis stays full.
    float& low = image.GetFillMethod() == Image::FillMethod::Horizontal ? x0 : y0;
    float& high = image.GetFillMethod() == Image::FillMethod::Horizontal ? x1 : y1;
    if (fromFar) low = 1.0f - amount;
    else high = amount;
    // The top left corner comes first, hence y1 before y0. Position and texture are cut by the
    // same fractions, so the fill uncovers the picture without squeezing it.
    list.AddImage(texture, map.Point(x0, y1), map.Point(x1, y0), map.Uv(x0, y1), map.Uv(x1, y0), col);
}

void UiPainter::PaintText(const engine::UIDrawItem& item, const engine::Text& text, Box box, ImDrawList& list) {
    const std::string& s = text.GetText();
    if (s.empty()) return;
    const float size = static_cast<float>(text.FontSize()) * item.scale;
    // The font is asked for in framebuffer pixels while layout stays in points: size 20 at a scale
    // of 2 asks for 40, which keeps glyphs sharp on dense screens.
    const float pixels = size * ImGui::GetIO().DisplayFramebufferScale.y;
    ImFont* font = imgui_.Font(pixels, text.GetFontStyle() == engine::FontStyle::Bold);
    const float width = std::max(box.right - box.left, 1.0f);
    const std::vector<Line> lines = WrapLines(*font, size, s, width);
    const int anchor = static_cast<int>(text.Alignment());
    // Alignments count row by row from the top left: 5 is column 2, row 1, so right and middle.
    // Each step then shifts the text by half the free space.
    const int column = anchor % 3, row = anchor / 3;
    const float height = size * static_cast<float>(lines.size());
    // Free height may be negative: three lines of 20 in a box of 50, aligned to the middle, start
    // 5 above it and spill out evenly.
    float y = box.top + (box.bottom - box.top - height) * static_cast<float>(row) * 0.5f;
    const ImU32 col = Packed(item.color);
    for (const auto& [begin, stop] : lines) {
        const float lineWidth = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, stop).x;
        const float x = box.left + (width - lineWidth) * static_cast<float>(column) * 0.5f;
        // Only the drawn position is rounded; y keeps its fraction, so rounding errors don't add
        // up from line to line.
        list.AddText(font, size, ImVec2(std::round(x), std::round(y)), col, begin, stop);
        y += size;
    }
}

void UiPainter::PaintPicker(const engine::UIDrawItem& item, engine::ColorPicker& picker, Box box, ImDrawList& list,
                            bool widgets) {
    const glm::vec4 current = picker.CurrentColor();
    if (!widgets) {
        list.AddRectFilled(ImVec2(box.left, box.top), ImVec2(box.right, box.bottom), Packed(current));
        return;
    }
    // ImGui's picker is a square plus a hue bar: as wide as fits the box's height.
    const float bars = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x;
    // The square is as tall as the width left beside the hue bar: with a box 200 high and bars of
    // 24, the width stops at 224.
    const float width = std::min(box.right - box.left, box.bottom - box.top + bars);
    ImGui::SetCursorScreenPos(ImVec2(box.left + (box.right - box.left - width) * 0.5f, box.top));
    // Every picker uses the same label, so its address keeps their ImGui states apart.
    ImGui::PushID(&picker);
    ImGui::SetNextItemWidth(width);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, item.color.a);
    float rgb[3] = {current.r, current.g, current.b};
    const ImGuiColorEditFlags flags = ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoSidePreview |
                                      ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoTooltip |
                                      ImGuiColorEditFlags_NoOptions | ImGuiColorEditFlags_PickerHueBar;
    // The widget edits only red, green and blue, so alpha is carried over from the current colour.
    if (ImGui::ColorPicker3("##picker", rgb, flags)) picks_.push_back({&picker, {rgb[0], rgb[1], rgb[2], current.a}});
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void UiPainter::ApplyPicks() {
    // Taken out before any setter runs, so the list being walked can't change underneath; a pick
    // whose picker has gone by now is dropped.
    const std::vector<Pick> picks = std::move(picks_);
    picks_.clear();
    for (const Pick& pick : picks)
        if (engine::ColorPicker* picker = pick.picker.Get()) picker->SetCurrentColor(pick.color);
}

bool UiPainter::PickerPressed(const std::vector<engine::UIDrawItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const engine::UIDrawItem& item) {
        const auto* picker = dynamic_cast<const engine::ColorPicker*>(item.graphic);
        return picker != nullptr && picker->IsPressed();
    });
}

// A property that a painter starts to read must be mixed in here too, or its changes go unnoticed.
// Addresses and std::hash make the result meaningful only within one run.
std::uint64_t UiPainter::Signature(const std::vector<engine::UIDrawItem>& items) {
    std::uint64_t h = 1469598103934665603ull;
    for (const engine::UIDrawItem& item : items) {
        h = Mix(Mix(h, item.graphic), glm::vec4(item.rect.min, item.rect.size));
        h = Mix(Mix(Mix(h, item.color), item.scale), static_cast<std::uint64_t>(item.background ? 1 : 0));
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) h = ImageState(h, *image);
        else if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) h = TextState(h, *text);
        else if (const auto* picker = dynamic_cast<const engine::ColorPicker*>(item.graphic))
            h = Mix(h, picker->CurrentColor());
    }
    return h;
}

} // namespace platform
