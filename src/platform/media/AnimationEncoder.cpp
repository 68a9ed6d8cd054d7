// The encoder's worker: colour table, GIF frames as they come, then the poster.
#include "platform/media/AnimationEncoder.h"

#include "platform/media/GifAnimation.h"
#include "platform/media/MediaFile.h"

#include <stb_image_write.h>

#include <unistd.h>

namespace platform {

namespace {
// Moves pictures from the game's thread to a worker that writes them as a GIF and an optional PNG.
// PushFrame and PushPoster store data under the mutex and wake the worker, which waits in
// NextFrame and then TakePoster. Run takes exactly the announced number of frames before it ends
// the GIF and turns to the poster. Each way out of Run passes through End, which publishes the
// result.
void WriteToFile(void* context, void* data, int size) {
    static_cast<MediaFile*>(context)->Write(data, static_cast<std::size_t>(size));
}
} // namespace

AnimationEncoder::AnimationEncoder(Settings settings, std::vector<std::vector<std::uint8_t>> samples)
    : settings_(std::move(settings)) {
    // The thread starts in the constructor's body, when all members it uses through `this` exist.
    worker_ = std::thread([this, s = std::move(samples)]() mutable { Run(std::move(s)); });
}

AnimationEncoder::~AnimationEncoder() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool AnimationEncoder::HasRoom() const {
    std::lock_guard lock(mutex_);
    // pushed_ counts frames accepted so far, not those still queued, so room in the queue alone
    // does not admit a frame past the total.
    return queue_.size() < kQueueFrames && pushed_ < settings_.frames && !finished_.load();
}

bool AnimationEncoder::PushFrame(std::vector<std::uint8_t> rgba) {
    {
        std::lock_guard lock(mutex_);
        if (pushed_ >= settings_.frames || finished_.load()) return false;
        queue_.push_back(std::move(rgba));
        ++pushed_;
    }
    wake_.notify_all();
    return true;
}

void AnimationEncoder::PushPoster(std::vector<std::uint8_t> rgba, int width, int height) {
    {
        std::lock_guard lock(mutex_);
        poster_ = Poster{std::move(rgba), width, height};
    }
    wake_.notify_all();
}

float AnimationEncoder::Progress() const {
    const int total = settings_.frames + (settings_.poster ? 1 : 0);
    // Finished counts as 1 even after a failure. Otherwise, with 30 frames and a poster, 15
    // written frames give 15/31, about 0.48.
    if (finished_.load() || total <= 0) return 1.0f;
    return static_cast<float>(written_.load()) / static_cast<float>(total);
}

std::optional<std::string> AnimationEncoder::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool AnimationEncoder::NextFrame(std::vector<std::uint8_t>& out) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // Stopping wins over frames still queued, so the destructor does not wait for them to be
    // encoded.
    if (stop_) return false;
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool AnimationEncoder::TakePoster(Poster& out) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stop_ || poster_.has_value(); });
    if (stop_) return false;
    out = std::move(*poster_);
    poster_.reset();
    return true;
}

void AnimationEncoder::End(std::optional<std::string> error) {
    {
        std::lock_guard lock(mutex_);
        // The reason is stored before finished_ is set, so whoever sees Finished() can already
        // read Error().
        error_ = std::move(error);
        queue_.clear();
    }
    finished_.store(true);
}

std::optional<std::string> AnimationEncoder::WritePoster(const Poster& poster) const {
    MediaFile file(*settings_.poster);
    const int ok = stbi_write_png_to_func(WriteToFile, &file, poster.width, poster.height, 4, poster.rgba.data(),
                                          poster.width * 4);
    if (ok != 0 && file.Commit()) return std::nullopt;
    return file.Failed() ? file.Error() : std::string("the picture could not be encoded");
}

void AnimationEncoder::Run(std::vector<std::vector<std::uint8_t>> samples) {
    std::vector<const std::vector<std::uint8_t>*> pointers;
    for (const auto& sample : samples)
        pointers.push_back(&sample);
    GifAnimation gif(settings_.gif, settings_.width, settings_.height, settings_.framesPerSecond,
                     GifPalette::FromSamples(pointers));
    // The palette is built by now, so the sample pictures can give back their memory before the
    // long frame loop.
    samples.clear();
    std::vector<std::uint8_t> frame;
    for (int i = 0; i < settings_.frames; ++i) {
        if (gif.Failed()) return End(gif.Error());
        if (!NextFrame(frame)) return End(std::string("stopped"));
        // A failed write is noticed by the check at the top of the next turn, or by Finish after
        // the last frame.
        gif.AddFrame(frame);
        written_.fetch_add(1);
    }
    if (!gif.Finish()) return End(gif.Error());
    if (settings_.poster) {
        Poster poster;
        // Finish has already given the GIF its name, so from here a stop or a poster error must
        // delete it explicitly.
        if (!TakePoster(poster)) {
            ::unlink(settings_.gif.c_str());
            return End(std::string("stopped"));
        }
        if (auto error = WritePoster(poster)) {
            ::unlink(settings_.gif.c_str());
            return End(std::move(error));
        }
        written_.fetch_add(1);
    }
    End(std::nullopt);
}

} // namespace platform
