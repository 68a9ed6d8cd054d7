// An animated GIF written frame by frame: one shared colour table, looping for ever, each frame only where it changed.
#pragma once

#include "platform/media/GifPalette.h"
#include "platform/media/MediaFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct GifFileType;

namespace platform {

// Frames are RGBA pictures of the animation's size, rows from the top. After the first, a frame
// is stored as the smallest rectangle around the pixels that changed, with the pixels that did
// not marked unchanged, and is drawn over the frame before it: a model turning on a plain
// background costs a fraction of whole frames. Frame times follow the frame rate to the
// hundredth of a second GIF counts in, without drifting.
class GifAnimation {
public:
    GifAnimation(const std::filesystem::path& file, int width, int height, int framesPerSecond, GifPalette palette);
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    bool AddFrame(const std::vector<std::uint8_t>& rgba);
    // Ends the file and gives it its name; false (see Error) when anything failed on the way.
    bool Finish();
    bool Failed() const { return failed_ || file_.Failed(); }
    std::string Error() const;
    int Frames() const { return frames_; }

private:
    bool Begin();
    bool PutFrame(int left, int top, int width, int height, const std::vector<std::uint8_t>& indices, bool transparent);
    int DelayOf(int frame) const;
    void Fail(const char* what, int gifError);

    MediaFile file_;
    int width_;
    int height_;
    int fps_;
    GifPalette palette_;
    GifFileType* gif_ = nullptr;
    std::vector<std::uint8_t> previous_; // the picture as shown so far, by palette entry
    int frames_ = 0;
    bool failed_ = false;
    std::string error_;
};

} // namespace platform
