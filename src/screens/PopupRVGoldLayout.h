// Where the reward popup's parts go in a window of any shape, with a place of its own for the MREC.
#pragma once

#include <glm/vec2.hpp>

namespace mt {

// All in reference units of the popup's canvas, positions relative to the canvas centre. The
// banner keeps the bottom strip and the balance sits on top; the panel (the multiplier game and
// its two buttons) and the MREC share the rest without overlapping: the MREC below the panel in
// a tall window, beside it (lower than the arrow strip) in a wide one, whichever leaves the panel
// larger. Neither is scaled above its design size.
struct PopupRVGoldLayout {
    static constexpr glm::vec2 kPanelSize{620.0f, 640.0f};
    static constexpr glm::vec2 kMrecSize{300.0f, 250.0f};
    static constexpr glm::vec2 kBalanceSize{260.0f, 76.0f};
    static constexpr float kBannerHeight = 100.0f;
    // The lowest point of the arrow strip (the arrow reaches below its zones), from the panel's centre.
    static constexpr float kArrowStripBottom = -72.0f;

    glm::vec2 balance{0.0f};
    glm::vec2 panel{0.0f};
    float panelScale = 1.0f;
    glm::vec2 mrec{0.0f}; // the MREC's centre
    float mrecScale = 1.0f;

    static PopupRVGoldLayout For(glm::vec2 canvasSize);

    glm::vec2 MrecSize() const { return kMrecSize * mrecScale; }
    glm::vec2 PanelSize() const { return kPanelSize * panelScale; }
};

} // namespace mt
