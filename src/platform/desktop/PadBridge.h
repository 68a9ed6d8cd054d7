// SDL's game controllers into the input layer's feed: buttons and axes, controllers coming and going.
#pragma once

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class IInputFeed;
}

namespace platform {

// Opens every controller present and each one plugged in later; all of them drive the same
// buttons and axes (the game has one player). Sticks get a small dead zone, so a resting stick
// that does not quite centre moves nothing, and y is flipped to point up. When a controller goes
// away, whatever it held is let go.
class PadBridge {
public:
    static constexpr float kDeadZone = 0.15f;

    explicit PadBridge(engine::IInputFeed& feed);
    ~PadBridge();
    PadBridge(const PadBridge&) = delete;
    PadBridge& operator=(const PadBridge&) = delete;

    // Feeds the event if it is a controller's; returns whether it was.
    bool Handle(const SDL_Event& event);
    int Connected() const { return static_cast<int>(controllers_.size()); }
    // A stick's or trigger's raw SDL value as the feed gets it (dead zone, range, direction).
    static float AxisValue(int sdlAxis, int raw);

private:
    void Open(int deviceIndex);
    void Close(int instanceId);
    void ReleaseAll();

    engine::IInputFeed& feed_;
    bool started_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

} // namespace platform
