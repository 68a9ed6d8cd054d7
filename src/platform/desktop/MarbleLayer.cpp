// The marble layer's framebuffer (a colour and a depth texture) and the pass that lays it over the frame.
#include "platform/desktop/MarbleLayer.h"

#include <epoxy/gl.h>

#include <stdexcept>

namespace platform {

namespace {

// One triangle that covers the screen.
constexpr const char* kVertex = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID & 1) == 0 ? -1.0 : 3.0, (gl_VertexID & 2) == 0 ? -1.0 : 3.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Marbles are opaque and their edges hard, so a pixel is either a marble's, copied as it is, or
// left to what lies behind.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D uColor;
uniform sampler2D uDepth;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 c = texelFetch(uColor, p, 0);
    if (c.a == 0.0) discard;
    gl_FragDepth = texelFetch(uDepth, p, 0).r;
    fragColor = vec4(c.rgb, 1.0);
}
)";

// Allocates storage without filling it. The filters matter: GL's default minifying filter expects
// mipmaps, and without them the texture would be incomplete.
unsigned Texture(GLint format, GLenum layout, GLenum type, glm::ivec2 size) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

} // namespace

MarbleLayer::MarbleLayer() : program_(kVertex, kFragment) { glGenVertexArrays(1, &vao_); }

MarbleLayer::~MarbleLayer() {
    Free();
    glDeleteVertexArrays(1, &vao_);
}

// Zeroing the names and the size lets this run again harmlessly and makes the next Bind build a
// new layer.
void MarbleLayer::Free() {
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (color_ != 0) glDeleteTextures(1, &color_);
    if (depth_ != 0) glDeleteTextures(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

void MarbleLayer::Make(glm::ivec2 size) {
    Free();
    color_ = Texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size);
    depth_ = Texture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // When this throws, size_ is still zero and the names are kept, so the next Free deletes them.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("The marble layer's framebuffer is incomplete");
    size_ = size;
}

bool MarbleLayer::Bind(glm::ivec2 size) {
    const bool kept = fbo_ != 0 && size == size_;
    if (!kept) Make(size);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size.x, size.y);
    return kept;
}

void MarbleLayer::Clear() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // glClear obeys the depth mask: were it off, old depths would remain. Alpha 0 is what the
    // composite shader takes as no marble.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The window's framebuffer and viewport are set before the early return, so the caller can draw on
// even when there is nothing to lay. Size should match the last Bind, as the shader fetches texels
// by window pixel, unscaled.
void MarbleLayer::Composite(glm::ivec2 size, glm::ivec4 area) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    if (fbo_ == 0 || area.z <= 0 || area.w <= 0) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS); // a depth test that always passes, so the depth is written
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    // The triangle covers the whole window, so the scissor confines the work: an area of (100, 50,
    // 200, 80) touches columns 100 to 299 and rows 50 to 129.
    glScissor(area.x, area.y, area.z, area.w);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
    program_.Set("uColor", 0);
    program_.Set("uDepth", 1);
    // The core profile draws only with a vertex array bound, even one without attributes. The
    // corners come from the vertex number: (-1, -1), (3, -1), (-1, 3).
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // A scissor left on would also limit later clears, Clear's included.
    glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LESS);
}

} // namespace platform
