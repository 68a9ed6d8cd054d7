// Change detection per frame, the frame's layers (UI behind, marbles, particles, UI in front), screenshots.
#include "platform/desktop/GlRenderer.h"

#include "platform/desktop/PictureRenderer.h"
#include "platform/desktop/SceneIndex.h"
#include "platform/desktop/SdlWindow.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRays.h"
#include "engine/render/ScreenLabels.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <vector>

namespace platform {

namespace {

// Marbles read per frame whatever the notices said: a safety net for a change nothing announced.
constexpr std::size_t kAuditPerFrame = 256;
// Clears the window when the scene has no camera.
const glm::vec4 kNoCameraColor{0.1f, 0.1f, 0.12f, 1.0f};

std::vector<engine::UIDrawItem> CollectUi(engine::World& world, glm::vec2 screenSize) {
    const engine::UISystem* ui = world.FindService<engine::UISystem>();
    return ui != nullptr ? ui->Collect(screenSize) : std::vector<engine::UIDrawItem>{};
}

} // namespace

GlRenderer::GlRenderer(SdlWindow& window, MarbleTechnique technique) : window_(window), marbles_(technique) {}

GlRenderer::~GlRenderer() = default;

// Brings the batches in line with the scene and tells whether anything differs. The checks are
// joined with |=, which does not short-circuit, so each one runs even after an earlier one has
// found a change.
bool GlRenderer::UpdateMarbles(engine::World& world, SceneIndex& index) {
    bool changed = false;
    index.Refresh(world);
    if (index.Generation() != indexGeneration_) {
        indexGeneration_ = index.Generation();
        changed |= batches_.Rebuild(index);
    }
    changed |= batches_.ApplyNotices();
    changed |= batches_.CheckSlice(kAuditPerFrame);
    changed |= batches_.CheckGroups();
    changed |= batches_.CheckLoose();
    // The checks above can find that the index no longer matches the scene. It is then walked
    // again within this frame, and its new generation is stored so that the next frame does not
    // rebuild for the same walk.
    if (batches_.NeedsWalk()) {
        index.Invalidate();
        index.Refresh(world);
        indexGeneration_ = index.Generation();
        changed |= batches_.Rebuild(index);
        changed |= batches_.CheckLoose();
    }
    return changed;
}

// A missing camera compares as the default state with present false, so losing or gaining the
// camera counts as a change. Any difference, even in the background colour alone, also marks the
// marble layer stale.
bool GlRenderer::CameraChanged(const engine::Camera* camera) {
    CameraState now;
    if (camera != nullptr) {
        now.present = true;
        now.world = camera->GetTransform().LocalToWorldMatrix();
        now.background = camera->backgroundColor;
        now.lens = {camera->FieldOfView(), camera->nearClipPlane, camera->farClipPlane};
    }
    if (now == camera_) return false;
    camera_ = now;
    layerStale_ = true;
    return true;
}

// Every check runs before the decision to draw, because each also stores the value that the next
// frame compares with. Returning at the first change would leave the later values old and cause a
// needless draw one frame on.
bool GlRenderer::Frame(engine::World& world, SceneIndex& index, bool force) {
    bool changed = UpdateMarbles(world, index);
    const engine::Camera* camera = index.MainCamera();
    changed |= CameraChanged(camera);
    const std::vector<engine::UIDrawItem> items = CollectUi(world, glm::vec2(window_.Size()));
    const std::uint64_t signature = UiPainter::Signature(items);
    changed |= signature != uiSignature_;
    uiSignature_ = signature;
    changed |= particles_.Update(index, world.GetClock().Now());
    changed |= UiPainter::PickerPressed(items);
    const engine::ScreenLabels* labels = world.FindSystem<engine::ScreenLabels>();
    // No label system counts as version 0.
    const std::uint64_t labelsVersion = labels != nullptr ? labels->Version() : 0;
    changed |= labelsVersion != labelsVersion_;
    labelsVersion_ = labelsVersion;
    const glm::ivec2 drawable = window_.DrawableSize();
    changed |= drawable != drawableSize_;
    drawableSize_ = drawable;
    if (!changed && !force && !dirty_ && !screenshot_) return false;
    Draw(world, index, camera, items);
    dirty_ = false;
    return true;
}

// The UI is recorded in full first, then rendered in two halves with the marbles between them: the
// background list goes under the marbles, the window and foreground lists over them.
void GlRenderer::Draw(engine::World& world, const SceneIndex& index, const engine::Camera* camera,
                      const std::vector<engine::UIDrawItem>& items) {
    const glm::vec2 size(window_.Size());
    const glm::ivec2 drawable = window_.DrawableSize();
    const engine::InputSystem* input = world.FindSystem<engine::InputSystem>();
    const glm::vec2 mouse = input != nullptr ? input->MousePosition() : glm::vec2(0.0f);
    // The scale is pixels per screen point: a 720x1280 window with a 1440x2560 drawable gives 2.
    // The lower bound of 1 avoids a division by zero for an empty window. The mouse's y is
    // flipped, so 100 in a window 1280 high becomes 1180.
    imgui_.BeginFrame(size, glm::vec2(drawable) / glm::max(size, glm::vec2(1.0f)), world.GetClock().UnscaledDeltaTime(),
                      {mouse.x, size.y - mouse.y}, UiPainter::PickerPressed(items));
    painter_.Paint(items, true, imgui_.Background(), size.y, false);
    particles_.Paint(index, camera, size, world.GetClock().Now(), imgui_.Window(), imgui_.Foreground());
    if (const engine::ScreenLabels* labels = world.FindSystem<engine::ScreenLabels>())
        labels_.Paint(labels->Labels(), imgui_.Window(), size.y);
    painter_.Paint(items, false, imgui_.Window(), size.y, true);
    imgui_.EndFrame();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // glClear obeys the scissor box and the depth mask, so both are reset first; state left by
    // earlier drawing could otherwise keep part of the window or its depth from being cleared.
    glDisable(GL_SCISSOR_TEST);
    const glm::vec4 clear = camera != nullptr ? camera->backgroundColor : kNoCameraColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    imgui_.RenderBackground();
    marbles_.Upload(batches_);
    // Without a camera the marbles are not drawn, yet their change marks are cleared just below.
    // Marking the layer stale makes sure those changes show when a camera returns.
    if (camera != nullptr) DrawMarbles(*camera, drawable);
    else layerStale_ = true;
    batches_.ClearDirty();
    imgui_.RenderFront();
    painter_.ApplyPicks();
    // Must come before the swap, after which the back buffer's contents are undefined.
    if (screenshot_) WriteScreenshot(drawable);
    window_.Swap();
    ++framesDrawn_;
}

// Sets all the GL state the marble passes rely on, so it can be called after any other drawing.
// Callers turn face culling off again when they are done, since only the mesh technique wants it.
void GlRenderer::PrepareMarbleState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Camera space is mirrored on its way to GL, which turns outward faces clockwise.
    if (marbles_.Technique() == MarbleTechnique::Mesh) {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GlRenderer::DrawMarbles(const engine::Camera& camera, glm::ivec2 drawable) {
    const float aspect = static_cast<float>(drawable.x) / static_cast<float>(std::max(drawable.y, 1));
    const MarbleRenderer::View view{engine::ViewMatrix(camera), engine::ProjectionMatrix(camera, aspect)};
    const bool kept = layer_.Bind(drawable);
    PrepareMarbleState();
    // The view or the groups' shapes changed (or a redraw was asked for): every marble afresh.
    const bool moved = !kept || layerStale_ || batches_.Reshaped();
    // Only the second moving frame in a row skips the layer. With frames moved, moved, still,
    // still: the first redraws the layer, the second draws into the window, the third redraws the
    // layer because it was skipped, and the fourth reuses it.
    if (moved && movedLast_) {
        // Moving: every frame draws all the marbles again, so they go straight into the window,
        // with the same colours and depths the layer would lay there, and without the layer's
        // clearing and pass. The layer is drawn afresh when it is next wanted.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        marbles_.Draw(batches_, view, MarbleRenderer::Target::Window);
        layerSkipped_ = true;
    } else {
        if (moved || layerSkipped_) {
            MarbleLayer::Clear();
            marbles_.Draw(batches_, view);
            layerArea_ = marbles_.DrawnArea();
        } else if (!batches_.Repaints().empty()) {
            // The same sphere as before at the same depth: it shows where it showed, no further.
            glDepthFunc(GL_LEQUAL);
            // Repainted marbles have the depth already stored, which the usual GL_LESS test would
            // reject.
            marbles_.DrawRepaints(batches_, view);
        }
        layerSkipped_ = false;
        layer_.Composite(drawable, layerArea_);
        // Also puts the depth test back to GL_LESS after a repaint, ready for the loose marbles.
        PrepareMarbleState();
    }
    layerStale_ = false;
    movedLast_ = moved;
    // Loose marbles are drawn last on both paths and never into the layer, so their movement does
    // not force it to be redrawn.
    marbles_.DrawLoose(batches_, view);
    glDisable(GL_CULL_FACE);
}

engine::SpriteRef GlRenderer::RenderPicture(const engine::GameObject& root, const engine::PictureSettings& settings) {
    PrepareMarbleState();
    engine::SpriteRef sprite = PictureRenderer::Render(marbles_, textures_, root, settings);
    glDisable(GL_CULL_FACE);
    return sprite;
}

std::vector<std::uint8_t> GlRenderer::RenderView(const engine::GameObject& root, const engine::ViewSettings& view) {
    PrepareMarbleState();
    std::vector<std::uint8_t> pixels = PictureRenderer::RenderView(marbles_, root, view);
    glDisable(GL_CULL_FACE);
    return pixels;
}

// A pending request makes the next Frame draw even if nothing changed. A second request before
// then replaces the first.
void GlRenderer::RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }

void GlRenderer::WriteScreenshot(glm::ivec2 drawable) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(drawable.x) * static_cast<std::size_t>(drawable.y) * 4);
    // Rows are packed without padding, matching the buffer's size and the stride of width times 4
    // given to the PNG writer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255; // the window has no transparency
    // Flipped here rather than through stb's switch, which is global: other writers share it.
    PictureRenderer::FlipRows(pixels, drawable.x, drawable.y);
    const std::string file = screenshot_->string();
    screenshotWritten_ = stbi_write_png(file.c_str(), drawable.x, drawable.y, 4, pixels.data(), drawable.x * 4) != 0;
    if (screenshotWritten_) engine::Log::Info("Screenshot written to {}", file);
    else engine::Log::Error("Cannot write the screenshot {}", file);
    // Cleared after a failure too; a request left standing would force a draw and another attempt
    // every frame.
    screenshot_.reset();
}

} // namespace platform
