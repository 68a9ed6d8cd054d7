// The OpenGL renderer: decides whether a frame needs drawing, draws UI, marbles and particles, takes pictures.
#pragma once

#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/LabelPainter.h"
#include "platform/desktop/MarbleBatches.h"
#include "platform/desktop/MarbleLayer.h"
#include "platform/desktop/MarbleRenderer.h"
#include "platform/desktop/ParticlePainter.h"
#include "platform/desktop/TextureCache.h"
#include "platform/desktop/UiPainter.h"

#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawItem.h"

#include <glm/mat4x4.hpp>

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class World;
} // namespace engine

namespace platform {

class SceneIndex;
class SdlWindow;

// A frame is drawn only when something on screen would differ from the last one drawn: a
// marble's look or place, a group's matrix, the camera, the UI's layout or contents, a playing
// particle effect, a picker being dragged, the window's size, or a request (SetDirty, a
// screenshot). Finding out costs what changed, not what is there: one matrix per marble group,
// the camera and the UI, the marbles that change notices named, the few in flight, and a few
// hundred a frame as a safety net. The scene is walked only when objects were made or destroyed.
// Drawing costs what changed too: the marble layer is drawn afresh only when the view or the
// groups' shapes changed; otherwise the marbles that changed their look are drawn over
// themselves, and the marbles in flight over the layer. While the view keeps changing, the
// marbles skip the layer and go straight into the window.
class GlRenderer : public engine::Renderer {
public:
    GlRenderer(SdlWindow& window, MarbleTechnique technique);
    ~GlRenderer() override;

    // Brings what is drawn up to date and draws the frame if anything changed (or when forced).
    // Returns whether it drew.
    bool Frame(engine::World& world, SceneIndex& index, bool force);
    long FramesDrawn() const { return framesDrawn_; }
    MarbleRenderer& Marbles() { return marbles_; }
    const MarbleBatches& Batches() const { return batches_; }
    // Whether the last screenshot asked for was written.
    bool ScreenshotWritten() const { return screenshotWritten_; }

    engine::SpriteRef RenderPicture(const engine::GameObject& root, const engine::PictureSettings& settings) override;
    std::vector<std::uint8_t> RenderView(const engine::GameObject& root, const engine::ViewSettings& view) override;
    void RequestScreenshot(std::filesystem::path file) override;
    void SetDirty() override { dirty_ = layerStale_ = true; }

private:
    struct CameraState {
        glm::mat4 world{0.0f};
        glm::vec4 background{0.0f};
        glm::vec3 lens{0.0f}; // field of view, near, far
        bool present = false;
        friend bool operator==(const CameraState&, const CameraState&) = default;
    };

    bool UpdateMarbles(engine::World& world, SceneIndex& index);
    bool CameraChanged(const engine::Camera* camera);
    void Draw(engine::World& world, const SceneIndex& index, const engine::Camera* camera,
              const std::vector<engine::UIDrawItem>& items);
    void DrawMarbles(const engine::Camera& camera, glm::ivec2 drawable);
    void PrepareMarbleState();
    void WriteScreenshot(glm::ivec2 drawable);

    SdlWindow& window_;
    TextureCache textures_;
    ImGuiLayer imgui_;
    UiPainter painter_{imgui_, textures_};
    LabelPainter labels_{imgui_, textures_};
    MarbleRenderer marbles_;
    MarbleBatches batches_;
    MarbleLayer layer_;
    glm::ivec4 layerArea_{0}; // where the layer holds marbles
    ParticlePainter particles_;

    std::uint64_t indexGeneration_ = 0;
    CameraState camera_;
    std::uint64_t uiSignature_ = 0;
    std::uint64_t labelsVersion_ = 0;
    glm::ivec2 drawableSize_{0};
    bool dirty_ = true;
    bool layerStale_ = true;    // the marble layer must be drawn afresh
    bool movedLast_ = false;    // the last frame drew every marble afresh for a change of view or shape
    bool layerSkipped_ = false; // the marbles went straight into the window since the layer was drawn
    std::optional<std::filesystem::path> screenshot_;
    bool screenshotWritten_ = false;
    long framesDrawn_ = 0;
};

} // namespace platform
