// The help: one card listing every input of the game, for keyboard, controller, mouse and touch.
#pragma once

#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace mt {

// Lives on its own canvas above the popups; F1 or ? open and close it, its close button (and so
// Escape) closes it.
class HelpOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 40; // over the popups, under the no-connection panel
    static constexpr const char* kCloseButton = "BtnCloseHelp";

    struct Line {
        std::string_view inputs;
        std::string_view action;
    };
    struct Section {
        std::string_view title;
        std::vector<Line> lines;
    };
    // What the card says: every input there is, by device.
    static const std::vector<Section>& Sections();

    // The overlay, closed.
    static HelpOverlay* Build(engine::Transform* parent);
    void Toggle();
    bool Shown() const;
};

} // namespace mt
