// How the desktop front end runs: window size, frame limits, screenshot, marble drawing technique.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Marbles drawn as 80-triangle sphere meshes, or as camera-facing squares (points, or quads where
// a point would be too large) that ray-cast the sphere per pixel. Quads are the default: on a software rasteriser they
// draw the same picture in a fraction of the time (see bench_render).
enum class MarbleTechnique { Quads, Mesh };

struct DesktopOptions {
    int width = 720; // window size in screen points; portrait by default
    int height = 1280;
    std::string title = "Marbletint";
    // Frame rate while the game sets none of its own.
    int framesPerSecond = 60;
    std::optional<long> frames;    // quit after this many frames
    std::optional<double> seconds; // or after this much real time
    // Written when the run ends, from the last frame.
    std::optional<std::filesystem::path> screenshot;
    MarbleTechnique technique = MarbleTechnique::Quads;
    // Called once the window, renderer, sound and haptics are up, before the first frame: the
    // place to load the first scene, so its start-up already has a renderer for pictures.
    std::function<void()> onReady;
    // A file dropped on the window, by its path, on the main thread between frames.
    std::function<void(const std::filesystem::path&)> onDropFile;
};

} // namespace platform
