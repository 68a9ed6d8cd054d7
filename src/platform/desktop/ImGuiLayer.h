// Dear ImGui set up as the UI's drawing engine: fonts, frames, and drawing behind and in front of the scene.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

struct ImDrawList;
struct ImFont;

namespace platform {

// ImGui is driven by hand (no platform backend): the display size, pointer and button come from
// the caller, so the input layer stays the one owner of input. Each frame has three layers:
// the background list (drawn before the 3D scene), a full-screen window (after it; widgets such
// as the colour picker live there) and the foreground list (on top of everything).
class ImGuiLayer {
public:
    ImGuiLayer();
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // windowSize in screen points; pointer in window points (origin top left).
    void BeginFrame(glm::vec2 windowSize, glm::vec2 framebufferScale, float deltaSeconds, glm::vec2 pointer,
                    bool pointerDown);
    ImDrawList& Background();
    ImDrawList& Window();
    ImDrawList& Foreground();
    void EndFrame();
    // After EndFrame: what lies behind the scene, then everything else.
    void RenderBackground();
    void RenderFront();

    // The loaded font nearest above the size (in framebuffer pixels), regular or bold.
    ImFont* Font(float pixels, bool bold) const;

private:
    struct Face {
        float pixels;
        bool bold;
        ImFont* font;
    };
    void LoadFonts();
    void RenderLists(bool background);

    std::vector<Face> faces_;
    ImDrawList* background_ = nullptr;
};

} // namespace platform
