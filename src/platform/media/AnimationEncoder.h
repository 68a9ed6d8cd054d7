// Encodes an animation and its poster on a worker thread while the game goes on drawing the frames.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The main thread hands over frames in order (RGBA, rows from the top) as fast as the queue has
// room, then the poster; the worker builds the colour table from the samples given at the start,
// writes the GIF and then the PNG, each through a part file that takes its name only when
// complete. On any failure both files are removed and the reason kept. Destroying an unfinished
// encoder stops the worker and removes what it wrote.
class AnimationEncoder {
public:
    struct Settings {
        std::filesystem::path gif;
        int width = 0;
        int height = 0;
        int framesPerSecond = 15;
        int frames = 0;                              // how many frames will come
        std::optional<std::filesystem::path> poster; // a PNG written after the last frame
    };
    static constexpr std::size_t kQueueFrames = 4;

    // Samples: RGBA pictures of the frames' size whose colours make the colour table.
    AnimationEncoder(Settings settings, std::vector<std::vector<std::uint8_t>> samples);
    ~AnimationEncoder();
    AnimationEncoder(const AnimationEncoder&) = delete;
    AnimationEncoder& operator=(const AnimationEncoder&) = delete;

    // Room for another frame in the queue (frames beyond the announced count are refused).
    bool HasRoom() const;
    bool PushFrame(std::vector<std::uint8_t> rgba);
    // The poster, width x height RGBA; expected once when Settings asked for one.
    void PushPoster(std::vector<std::uint8_t> rgba, int width, int height);

    int FramesPushed() const { return pushed_; }
    int FramesWritten() const { return written_.load(); }
    // Share of the work done, 0 to 1 (the poster counts as one frame).
    float Progress() const;
    bool Finished() const { return finished_.load(); }
    // After Finished: why it failed; nothing when both files are in place.
    std::optional<std::string> Error() const;

private:
    struct Poster {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
    };
    void Run(std::vector<std::vector<std::uint8_t>> samples);
    bool NextFrame(std::vector<std::uint8_t>& out);
    bool TakePoster(Poster& out);
    std::optional<std::string> WritePoster(const Poster& poster) const;
    void End(std::optional<std::string> error);

    Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::vector<std::uint8_t>> queue_;
    std::optional<Poster> poster_;
    bool stop_ = false;
    int pushed_ = 0;
    std::atomic<int> written_{0};
    std::atomic<bool> finished_{false};
    std::optional<std::string> error_;
    std::thread worker_;
};

} // namespace platform
