// Writes the colour number on every uncoloured marble of the chosen part that shows big enough, and the colour-blind
// symbol on the lit ones.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/ScreenLabels.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

namespace mt {

class GamePlayController;
class Marbles;

// Lives on the colouring screen and hands the scene's label list (engine::ScreenLabels) its
// labels after every frame's updates. A number shows from kNumberPixels of marble diameter on,
// faint at first and fully at kNumberFullPixels, so it fades in as the player zooms; with the
// Symbols aid the lit marbles (the chosen number's) carry their shape from kSymbolPixels on.
// Only marbles the camera sees get labels: a marble behind others must not show its number
// through them. The numbers setting (ViewAidPrefs) switches numbers off. The list is worked out
// again only when the camera, the model, its part, a look or a setting changed, or while
// tweens play.
class MarbleNumbers : public engine::Component {
public:
    static constexpr float kNumberPixels = 18.0f;
    static constexpr float kNumberFullPixels = 32.0f;
    static constexpr float kFaintest = 0.25f; // a number's opacity at kNumberPixels
    static constexpr float kSymbolPixels = 12.0f;

    engine::Handle<GamePlayController> gamePlayController;

    void LateUpdate() override;
    void OnDisable() override;

    // The opacity of a number on a marble drawn that big (0 below kNumberPixels).
    static float NumberAlpha(float diameterPixels);

private:
    struct Key {
        glm::mat4 camera{0.0f};
        glm::mat4 model{0.0f};
        glm::mat4 partPose{0.0f};
        float fieldOfView = 0.0f;
        glm::vec2 screen{0.0f};
        std::uint64_t looks = 0;
        int settings = -1;
        const void* part = nullptr;
        friend bool operator==(const Key&, const Key&) = default;
    };

    std::vector<engine::ScreenLabel> Collect(bool numbers, bool symbols) const;
    bool SeenFromCamera(const Marbles& marble, glm::vec3 centre, glm::vec3 eye) const;

    Key last_;
};

} // namespace mt
