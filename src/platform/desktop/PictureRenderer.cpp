// Framing a model's bounding sphere and rendering it into a mipmapped texture.
#include "platform/desktop/PictureRenderer.h"

#include "platform/desktop/MarbleRenderer.h"
#include "platform/desktop/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr float kFieldOfView = 20.0f; // a long lens: little perspective, as a catalogue picture wants
// Applied to each side, so a 128 by 96 picture is drawn at 256 by 192, four times the pixels.
constexpr int kSupersample = 2;
// Counted in supersampled pixels, so 8 here are 4 at the picture's own size.
constexpr int kBleedPixels = 8; // as far as the smaller mipmaps reach across an edge

// Walks the hierarchy depth first and appends one instance per drawable sphere. The object it
// starts from is taken without looking at its own active flag; only children are tested.
void Collect(const engine::GameObject& object, const engine::PictureSettings& settings,
             std::vector<MarbleInstance>& out) {
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    // An object with no filter, or a filter with no mesh, counts as a sphere, and gets the radius
    // 0.5 below.
    const bool sphere =
        filter == nullptr || !filter->sharedMesh || filter->sharedMesh->shape == engine::MeshShape::Sphere;
    // An object that fails this test adds no marble itself, but its children are still visited.
    if (renderer != nullptr && renderer->Enabled() && renderer->Visible() && sphere) {
        const engine::MaterialRef material =
            settings.materialFor ? settings.materialFor(*renderer) : renderer->SharedMaterial();
        // A mirrored object has a negative scale, which would turn the radius negative. The
        // largest axis wins because an instance holds a single radius: scale (-2, 1, 1) on a 0.5
        // mesh gives 1.0.
        const glm::vec3 scale = glm::abs(object.GetTransform().LossyScale());
        const float radius =
            (filter && filter->sharedMesh ? filter->sharedMesh->radius : 0.5f) * std::max({scale.x, scale.y, scale.z});
        // Without a material there is no colour or gloss to draw with, so the marble is left out,
        // also when materialFor returned none.
        if (material)
            out.push_back({glm::vec4(object.GetTransform().Position(), radius),
                           glm::vec4(glm::vec3(material->color), material->gloss)});
    }
    // An inactive child takes its whole subtree out with it, since the recursion stops there.
    for (const engine::Transform* child : object.GetTransform().Children())
        if (child->GetGameObject().ActiveSelf()) Collect(child->GetGameObject(), settings, out);
}

struct Bounds {
    glm::vec3 center;
    float radius;
};

// Takes the middle of the marbles' bounding box as centre, then the distance to the farthest
// marble surface as radius. Marbles of radius 0.5 at x = 0 and x = 3 span -0.5 to 3.5, so the
// centre is 1.5 and the radius 1.5 + 0.5 = 2. The list must not be empty, or low + high is
// infinity minus infinity, which is NaN; both callers return before that.
Bounds BoundsOf(const std::vector<MarbleInstance>& instances) {
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (const MarbleInstance& m : instances) {
        low = glm::min(low, glm::vec3(m.centerRadius) - m.centerRadius.w);
        high = glm::max(high, glm::vec3(m.centerRadius) + m.centerRadius.w);
    }
    const glm::vec3 center = (low + high) * 0.5f;
    float radius = 0.0f;
    for (const MarbleInstance& m : instances)
        radius = std::max(radius, glm::length(glm::vec3(m.centerRadius) - center) + m.centerRadius.w);
    // The floor keeps the radius above zero when a lone marble is scaled to nothing, as Framing
    // derives its distance from it.
    return {center, std::max(radius, 1e-4f)};
}

// Places the eye so that the bounding sphere touches the edges of the chosen cone. A sphere of
// radius r seen from distance d has a half angle whose sine is r / d, hence the division by a sine
// and not a tangent. Radius 1 in a square picture with no margin gives 1 / sin(10°), about 5.76; a
// margin of 0.1 narrows the cone to 8° and moves the eye back to about 7.19.
MarbleRenderer::View Framing(const Bounds& bounds, glm::quat rotation, float aspect, float margin) {
    const float halfY = glm::radians(kFieldOfView) * 0.5f;
    // The tighter of the vertical and horizontal half angles, so the sphere fits both ways. At
    // aspect 0.5 the horizontal one is about 5° and decides; at 1 or wider the vertical 10° does.
    const float half = std::min(halfY, std::atan(std::tan(halfY) * aspect));
    // The margin is taken off both sides. From 0.5 upwards it would leave nothing, or less, and
    // the sine below would reach zero or turn negative; the lower limit prevents that.
    const float fill = std::clamp(1.0f - 2.0f * margin, 0.05f, 1.0f);
    const float distance = bounds.radius / std::sin(half * fill);
    const glm::vec3 eye = bounds.center - rotation * glm::vec3(0.0f, 0.0f, 1.0f) * distance;
    // The same camera space as the scene's: x right, y up, looking along +z, flipped for GL.
    const glm::mat4 view = glm::translate(glm::mat4_cast(glm::conjugate(rotation)), -eye);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The near and far planes sit just outside the sphere, 5% of its radius beyond, which spends
    // the depth buffer's precision on the model alone.
    const glm::mat4 projection =
        glm::perspectiveRH_NO(glm::radians(kFieldOfView), aspect, std::max(distance - bounds.radius * 1.05f, 1e-3f),
                              distance + bounds.radius * 1.05f) *
        flipZ;
    return {view, projection};
}

// Copies the colour of the first opaque (or already coloured) neighbour into pixel (x, y).
bool TakeNeighbourColour(std::vector<std::uint8_t>& rgba, const std::vector<std::uint8_t>& known, int w, int h, int x,
                         int y) {
    // Right, left, the next row, then the previous one: the first known neighbour wins, and
    // colours are not averaged.
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const auto from = static_cast<std::size_t>(ny * w + nx);
        if (known[from] == 0) continue;
        // Three bytes, not four: the alpha stays as it was.
        std::copy_n(&rgba[from * 4], 3, &rgba[static_cast<std::size_t>(y * w + x) * 4]);
        return true;
    }
    return false;
}

// Transparent pixels take the colour of the marble next to them (their alpha stays 0), so
// filtering and mipmaps blend a marble's edge with its own colour instead of the clear colour's
// black: no dark fringe around the model.
void BleedColour(std::vector<std::uint8_t>& rgba, int w, int h) {
    std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Any alpha above zero makes a pixel a source. With an opaque background every pixel is one,
    // and the rings below change nothing.
    for (std::size_t i = 0; i < known.size(); ++i)
        known[i] = rgba[i * 4 + 3] > 0 ? 1 : 0;
    for (int ring = 0; ring < kBleedPixels; ++ring) {
        // Pixels coloured in this ring are noted in a copy and become sources only in the next.
        // Marking them in known at once would let a colour run along a whole row in one pass
        // instead of advancing one pixel per ring.
        std::vector<std::uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (known[static_cast<std::size_t>(y * w + x)] == 0 && TakeNeighbourColour(rgba, known, w, h, x, y))
                    next[static_cast<std::size_t>(y * w + x)] = 1;
        known.swap(next);
    }
}

// Unlike Framing, the eye, rotation and field of view are the caller's; the bounds only set the
// depth range. A model of radius 2 at distance 10 gets planes at 7.9 and 12.1.
MarbleRenderer::View ViewOf(const engine::ViewSettings& view, const Bounds& bounds) {
    const float reach = glm::length(bounds.center - view.eye);
    // With the eye inside or close to the bounding sphere the difference is negative or tiny, and
    // a perspective projection needs a near plane above zero.
    const float nearPlane = std::max(reach - bounds.radius * 1.05f, 1e-2f);
    // Twice the near plane at least, so the range never collapses when a tiny model lies right at
    // the eye.
    const float farPlane = std::max(reach + bounds.radius * 1.05f, nearPlane * 2.0f);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
    return {glm::translate(glm::mat4_cast(glm::conjugate(view.rotation)), -view.eye),
            glm::perspectiveRH_NO(glm::radians(view.fieldOfView), aspect, nearPlane, farPlane) * flipZ};
}

// The render target of one picture: colour and depth, bound while it lives, the viewport put back after.
class Target {
public:
    // The viewport is saved first because it is global state that does not follow the framebuffer.
    // An incomplete target is still a fully built object, so callers test Complete() and may
    // simply return; the destructor cleans up either way.
    Target(int w, int h) {
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, w, h);
    }
    ~Target() {
        // Framebuffer 0 is bound afterwards, whichever one was bound before construction.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, buffers_);
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    bool Complete() const { return complete_; }

private:
    GLint viewport_[4]{};
    GLuint buffers_[2]{};
    GLuint framebuffer_ = 0;
    bool complete_ = false;
};

} // namespace

void PictureRenderer::FlipRows(std::vector<std::uint8_t>& rgba, int w, int h) {
    // Whole rows change places through one spare row: swapping byte by byte costs many times as
    // much when the code runs unoptimised, as in the sanitizer build.
    const auto row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> spare(row);
    // Stops at half the height, so each pair is swapped once and the middle row of an odd height
    // stays put: with 5 rows, 0 and 4 then 1 and 3 change places.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* top = rgba.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* bottom = rgba.data() + row * static_cast<std::size_t>(h - 1 - y);
        std::memcpy(spare.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, spare.data(), row);
    }
}

std::vector<std::uint8_t> PictureRenderer::RenderView(MarbleRenderer& marbles, const engine::GameObject& root,
                                                      const engine::ViewSettings& view) {
    const std::vector<MarbleInstance> instances = Instances(root, {});
    // Tested before any GL object is made; it also keeps BoundsOf from an empty list and the
    // aspect from a division by zero.
    if (instances.empty() || view.width <= 0 || view.height <= 0) return {};
    Target target(view.width, view.height);
    if (!target.Complete()) {
        engine::Log::Warn("Cannot render a view of {}: no framebuffer", root.Name());
        return {};
    }
    // The scissor box limits glClear as well as drawing, so one left on by earlier drawing would
    // leave part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    marbles.DrawOnce(instances, ViewOf(view, BoundsOf(instances)));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Must run while target is alive, since it reads from the framebuffer bound by its
    // constructor.
    glReadPixels(0, 0, view.width, view.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    FlipRows(pixels, view.width, view.height);
    return pixels;
}

std::vector<MarbleInstance> PictureRenderer::Instances(const engine::GameObject& root,
                                                       const engine::PictureSettings& settings) {
    std::vector<MarbleInstance> out;
    Collect(root, settings, out);
    return out;
}

engine::SpriteRef PictureRenderer::Render(MarbleRenderer& marbles, TextureCache& textures,
                                          const engine::GameObject& root, const engine::PictureSettings& settings) {
    const std::vector<MarbleInstance> instances = Instances(root, settings);
    if (instances.empty() || settings.width <= 0 || settings.height <= 0) return nullptr;
    const int w = settings.width * kSupersample, h = settings.height * kSupersample;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint texture = 0, depth = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glClearColor(settings.background.r, settings.background.g, settings.background.b, settings.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // The view turns with the root, so the model shows the same side however it is oriented in
        // the world.
        const glm::quat rotation = root.GetTransform().Rotation() * settings.viewRotation;
        marbles.DrawOnce(instances, Framing(BoundsOf(instances), rotation,
                                            static_cast<float>(w) / static_cast<float>(h), settings.margin));
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Has to come between reading back and building the mipmaps, which are averaged from the
        // corrected top level.
        BleedColour(pixels, w, h);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Reached on success and failure alike. Deleting the framebuffer leaves the texture itself
    // intact, so it can go on to the sprite.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (!complete) {
        // No sprite will refer to the texture, so it is deleted here.
        glDeleteTextures(1, &texture);
        engine::Log::Warn("Cannot render a picture of {}: no framebuffer", root.Name());
        return nullptr;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = root.Name();
    sprite->texture = textures.Adopt(texture, w, h);
    // The rows are not flipped in memory as RenderView does; running v from 1 to 0 turns the
    // picture upright instead.
    sprite->uv = {0.0f, 1.0f, 1.0f, 0.0f}; // GL rows run bottom-up
    // The asked size, not the supersampled w and h, so the extra pixels do not make the sprite
    // larger.
    sprite->size = {static_cast<float>(settings.width), static_cast<float>(settings.height)};
    return sprite;
}

} // namespace platform
