// Pictures of a model: its marbles rendered into a texture, framed to fill it.
#pragma once

#include "platform/desktop/MarbleBatches.h"

#include "engine/render/Renderer.h"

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
    // The root's marbles in world space, with the looks the settings give them.
    static std::vector<MarbleInstance> Instances(const engine::GameObject& root, const engine::PictureSettings& settings);
};

} // namespace platform
