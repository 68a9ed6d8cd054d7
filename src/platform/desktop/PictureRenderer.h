// Pictures of a model: its marbles rendered into a texture, framed to fill it.
#pragma once

#include "platform/desktop/MarbleBatches.h"

#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace platform {

class MarbleRenderer;
class TextureCache;

// Renders at twice the asked size and keeps the mipmaps, so the picture's edges are smooth
// when the UI shows it at its own size. The background is transparent unless asked otherwise.
class PictureRenderer {
public:
    static engine::SpriteRef Render(MarbleRenderer& marbles, TextureCache& textures, const engine::GameObject& root,
                                    const engine::PictureSettings& settings);
    // The root's marbles seen from the view's eye, read back as RGBA rows from the top; empty
    // when there is nothing to draw or no framebuffer.
    static std::vector<std::uint8_t> RenderView(MarbleRenderer& marbles, const engine::GameObject& root,
                                                const engine::ViewSettings& view);
    // GL reads rows bottom-up; files want them top-down. RGBA, in place.
    static void FlipRows(std::vector<std::uint8_t>& rgba, int w, int h);
    // The root's marbles in world space, with the looks the settings give them.
    static std::vector<MarbleInstance> Instances(const engine::GameObject& root,
                                                 const engine::PictureSettings& settings);
};

} // namespace platform
