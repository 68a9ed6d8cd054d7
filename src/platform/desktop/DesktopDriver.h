// The desktop frame loop: a window, the world stepped at its frame rate, drawn when it changes.
//
// What a back end implements, and where this one does it:
//   [x] frame loop       steps engine::World by the real time elapsed, at most 1/3 s a frame  DesktopDriver
//   [x] run limits       --frames, --seconds, World::QuitRequested, the stop flag (signals)   DesktopDriver
//   [x] input            engine::IInputFeed: mouse, fingers, wheel/pinch, keys, screen size   InputBridge, WheelPinch
//   [x] drawing          engine::Renderer::SetCurrent: frames, tile pictures, screenshots     GlRenderer
//   [x] UI drawing       engine::UISystem::Collect painted in front of or behind the scene    UiPainter, ImGuiLayer
//   [x] sound            engine::AudioSource states mirrored onto a mixer                     DesktopAudio, SoundSynth
//   [x] haptics          platform::Haptics::SetCurrent: controller rumble                     SdlHaptics
//   [x] screenshot       the last frame as a PNG (DesktopOptions::screenshot)                 GlRenderer
#pragma once

#include "platform/desktop/DesktopOptions.h"

#include <atomic>

namespace engine {
class World;
}

namespace platform {

// Opens the window (logging the video driver in use; without a display SDL falls back to its
// offscreen driver), installs the renderer, sound and haptics backends, and runs frames: SDL
// events into the input layer, one world step of the real time elapsed, sound sources onto the
// mixer, and a drawn frame only when something visible changed. A frame limiter sleeps to the
// game's target frame rate (vertical sync as the game sets it). Ends when the window closes,
// the game asks to quit, the stop flag rises or a limit of the options is reached; writes the
// screenshot, if asked, from the last frame. Returns the exit status: 0, or 1 when the window
// or the screenshot could not be made.
class DesktopDriver {
public:
    static int Run(engine::World& world, const DesktopOptions& options, const std::atomic<bool>& stop);
};

} // namespace platform
