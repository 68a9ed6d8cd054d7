// Painting labels: the symbol as a textured square, the number as haloed bold text, both centred on the marble.
#include "platform/desktop/LabelPainter.h"

#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/TextureCache.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// The colour's own alpha is multiplied by the clamped fade: an opaque colour at 0.5 comes out half
// transparent.
ImU32 Packed(glm::vec4 c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * std::clamp(alpha, 0.0f, 1.0f)));
}

// Widened to pointer size first, as a GL texture name is a 32-bit number and ImTextureID is cast
// here as a pointer.
ImTextureID TextureId(unsigned glTexture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(glTexture));
}

} // namespace

void LabelPainter::Paint(const std::vector<engine::ScreenLabel>& labels, ImDrawList& list, float screenHeight) {
    for (const engine::ScreenLabel& label : labels) {
        if (label.alpha <= 0.0f || label.diameter <= 0.0f) continue;
        const float x = label.center.x;
        const float y = screenHeight - label.center.y; // window points, origin top left
        if (label.symbol) {
            // Half the side of the square: a diameter of 50 gives 18, so the symbol is 36 points
            // across.
            const float half = label.diameter * kSymbolShare * 0.5f;
            const glm::vec4 uv = label.symbol->uv;
            list.AddImage(TextureId(textures_.Get(label.symbol->texture.get())), ImVec2(x - half, y - half),
                          ImVec2(x + half, y + half), ImVec2(uv.x, uv.y), ImVec2(uv.z, uv.w),
                          Packed(glm::vec4(1.0f), label.alpha));
        }
        if (!label.text.empty()) PaintText(label, list, y);
    }
}

// Sizes here are in window points, while Font wants framebuffer pixels, hence the scale. A
// diameter of 40 gives text of 20.8 points; at scale 2 that asks for 41.6 pixels and gets the 44
// face.
void LabelPainter::PaintText(const engine::ScreenLabel& label, ImDrawList& list, float centreY) const {
    const char* begin = label.text.data();
    const char* end = begin + label.text.size();
    float size = label.diameter * kTextShare;
    const float scale = ImGui::GetIO().DisplayFramebufferScale.y;
    ImFont* font = imgui_.Font(size * scale, true);
    // Two digits must still fit across the marble.
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
    // With a diameter of 40 the room is 31.2 points, so text measured at 39 shrinks to 0.8 of its
    // size. The face stays the same and is only drawn smaller.
    const float room = label.diameter * kTextWidthShare;
    if (width > room) size *= room / width;
    // Measured again because the size may just have shrunk; centring with the old width would
    // shift the text to the left.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const ImVec2 at(std::round(label.center.x - extent.x * 0.5f), std::round(centreY - extent.y * 0.5f));
    // The halo's offset grows with the text: 1 point at size 20, 2 at size 28, and never below 1.
    const float ring = std::max(1.0f, std::round(size / 14.0f));
    const ImU32 halo = Packed(label.halo, label.alpha * 0.9f);
    // Eight copies around the centre form the halo. They go in before the ink, which would
    // otherwise be covered.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                list.AddText(font, size,
                             ImVec2(at.x + static_cast<float>(dx) * ring, at.y + static_cast<float>(dy) * ring), halo,
                             begin, end);
    list.AddText(font, size, at, Packed(label.ink, label.alpha), begin, end);
}

} // namespace platform
