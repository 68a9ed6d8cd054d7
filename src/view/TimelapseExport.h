// Saves a model's replay as an animated GIF, and a poster of the finished model, a frame at a time.
#pragma once

#include "core/ModelController.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"
#include "view/TimelapsePlan.h"
#include "view/TimelapsePlayer.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}
namespace platform {
class AnimationEncoder;
}

namespace mt {

struct DataModel;

struct TimelapseSettings {
    int shortSide = 480;
    int framesPerSecond = 15;
    double seconds = TimelapsePlan::kSeconds;
    glm::ivec2 shape{720, 1280};          // the frames' proportions (the window's)
    std::optional<glm::ivec2> posterSize; // a poster of the finished model at this size
    glm::vec4 background{1.0f};
};

// The replay plays on an unseen copy of the model (under an inactive holder), so the model on
// screen and the progress record stay as they are. Frames are drawn on the main thread, one per
// Step while the encoder has room, and encoded on its worker; the files appear only once
// complete. Destroying an unfinished export stops it and removes what it wrote.
class TimelapseExport {
public:
    static constexpr float kFieldOfView = 30.0f;
    static constexpr float kMargin = 1.08f; // room around the model, for the parts sliding in

    TimelapseExport();
    ~TimelapseExport();
    TimelapseExport(const TimelapseExport&) = delete;
    TimelapseExport& operator=(const TimelapseExport&) = delete;

    // Begins writing the replay of the model as its record has it. An error (nothing coloured
    // yet, nothing to draw with) means nothing was started and nothing written.
    std::optional<std::string> Start(const ModelController& model, const DataModel& record,
                                     const std::filesystem::path& gif, std::optional<std::filesystem::path> poster,
                                     const TimelapseSettings& settings);
    // Draws the next frame (or the poster) when the encoder has room for it; whether it drew.
    bool Step();
    bool Running() const { return encoder_ != nullptr && !Finished(); }
    bool Finished() const;
    float Progress() const;
    // Once finished: why it failed, or nothing when the files are in place.
    std::optional<std::string> Error() const;
    glm::ivec2 FrameSize() const { return frameSize_; }
    int FrameCount() const { return frames_; }

    // The frame size: the shape scaled so its short side is shortSide.
    static glm::ivec2 FrameSizeOf(glm::ivec2 shape, int shortSide);
    // The eye that frames the finished model (all of it, in every turn) in a picture of that size.
    static engine::ViewSettings Framing(const TimelapsePlayer& player, glm::ivec2 size, glm::vec4 background);
    // <folder>/Marbletint/<name>-<date>.gif, or with -2, -3, ... when that name (or its poster)
    // is taken.
    static std::filesystem::path TargetFile(const std::filesystem::path& pictures, const std::string& name,
                                            const std::string& date);
    // The background the player chose for the colouring screen, as the save store keeps it.
    static glm::vec4 SavedBackground();

private:
    std::vector<std::uint8_t> Render(double t, glm::ivec2 size);
    void Fail(std::string error);
    void Release();

    engine::Handle<engine::GameObject> holder_;
    engine::Handle<ModelController> copy_;
    TimelapsePlayer player_;
    std::unique_ptr<platform::AnimationEncoder> encoder_;
    TimelapseSettings settings_;
    glm::ivec2 frameSize_{0};
    int frames_ = 0;
    int next_ = 0;
    bool posterSent_ = false;
    std::optional<std::string> error_;
};

} // namespace mt
