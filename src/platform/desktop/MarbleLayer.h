// The marbles' own picture, colour and depth, kept between frames and laid over each frame drawn.
#pragma once

#include "platform/desktop/GlProgram.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

// Most frames while colouring change a marble or two and nothing else: drawing every marble
// again for them costs the main thread time in proportion to the model. The groups are drawn
// into this layer only when the view or their shapes change; a marble that changed its look is
// drawn again over itself, and each frame lays the layer over the UI behind it, with its depth,
// so that what is drawn after it (marbles in flight) hides behind nearer marbles as before.
// While the view keeps changing, every frame draws every marble anyway: the renderer then draws
// them straight into the window and leaves the layer to be drawn afresh when it is next wanted.
class MarbleLayer {
public:
    MarbleLayer();
    ~MarbleLayer();
    MarbleLayer(const MarbleLayer&) = delete;
    MarbleLayer& operator=(const MarbleLayer&) = delete;

    // Makes the layer the target of drawing, sized to the window. Returns false when it had to
    // be made anew, so it holds nothing yet.
    bool Bind(glm::ivec2 size);
    // Empties the bound layer: transparent and at the far plane.
    static void Clear();
    // Lays the layer over the window's framebuffer, which it binds: colour and depth where a
    // marble is, nothing elsewhere. Only `area` (x, y, width, height) is read: where the marbles
    // were drawn, the rest of the layer being empty.
    void Composite(glm::ivec2 size, glm::ivec4 area);

private:
    void Make(glm::ivec2 size);
    void Free();

    GlProgram program_;
    unsigned vao_ = 0;
    unsigned fbo_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0};
};

} // namespace platform
