// Draws the scene's labels (numbers and symbols on marbles) with ImGui, over the marbles and under the UI.
#pragma once

#include "engine/render/ScreenLabels.h"

#include <vector>

struct ImDrawList;

namespace platform {

class ImGuiLayer;
class TextureCache;

// A number is set in bold at about half the marble's diameter (narrower for two digits), from
// the loaded font size nearest above so it stays sharp, with a halo of the label's halo colour
// all round: it reads on the light and the dark look alike. A symbol fills most of the circle.
class LabelPainter {
public:
    static constexpr float kSymbolShare = 0.72f; // of the diameter
    static constexpr float kTextShare = 0.52f;   // height of one digit's text, of the diameter
    static constexpr float kTextWidthShare = 0.78f;

    LabelPainter(ImGuiLayer& imgui, TextureCache& textures) : imgui_(imgui), textures_(textures) {}

    void Paint(const std::vector<engine::ScreenLabel>& labels, ImDrawList& list, float screenHeight);

private:
    void PaintText(const engine::ScreenLabel& label, ImDrawList& list, float top) const;

    ImGuiLayer& imgui_;
    TextureCache& textures_;
};

} // namespace platform
