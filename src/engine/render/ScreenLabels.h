// What is written on the 3D scene this frame: short texts and shapes at screen points, drawn over the marbles and under
// the UI.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/FrameSystem.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;

// One label sits on a round thing of the scene (a marble) and fits inside its circle.
struct ScreenLabel {
    glm::vec2 center{0.0f};                 // pixels from the bottom left
    float diameter = 0.0f;                  // of the circle it sits on, pixels
    std::string text;                       // drawn large and bold, with a halo
    SpriteRef symbol;                       // drawn filling most of the circle, under the text
    glm::vec4 ink{1.0f};                    // the text's colour (a symbol keeps its own)
    glm::vec4 halo{0.0f, 0.0f, 0.0f, 1.0f}; // around the text, so it reads on any ground
    float alpha = 1.0f;
    friend bool operator==(const ScreenLabel&, const ScreenLabel&) = default;
};

// Game code hands over the whole list when it changes; a drawing backend draws it after the
// marbles and before the UI, in list order, and redraws when the version moves. Headless runs
// keep the list all the same, so tests can read what would be drawn.
class ScreenLabels : public FrameSystem {
public:
    explicit ScreenLabels(World&) {}
    void Step(FramePhase) override {}

    void Set(std::vector<ScreenLabel> labels);
    void Clear() { Set({}); }
    const std::vector<ScreenLabel>& Labels() const { return labels_; }
    // Grows whenever the list changes.
    std::uint64_t Version() const { return version_; }

    // The current world's labels, made on first use.
    static ScreenLabels& Current();

private:
    std::vector<ScreenLabel> labels_;
    std::uint64_t version_ = 0;
};

} // namespace engine
