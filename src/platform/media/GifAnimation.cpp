// Writing the GIF with giflib through the part file: header, loop extension, changed rectangles.
#include "platform/media/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Turns RGBA frames into palette indices and passes them through giflib to a MediaFile. Begin
// writes the header and the loop extension from the constructor; each AddFrame then compares the
// new picture with previous_, cuts out the changed rectangle and lets PutFrame store it. Finish
// must come last, since it writes the GIF's end and commits the file. The first failure stops
// further frames and keeps the file from being committed.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int size) {
    auto* file = static_cast<MediaFile*>(gif->UserData);
    return file->Write(bytes, static_cast<std::size_t>(size)) ? size : 0;
}

struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty while right < left
    bool Empty() const { return right < left; }
};

Rect ChangedRect(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& before, int w, int h) {
    // The rectangle starts inside out, so the first changed pixel sets all four sides. If none
    // differs, right stays at -1, which Empty recognises.
    Rect r{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            if (now[row + static_cast<std::size_t>(x)] == before[row + static_cast<std::size_t>(x)]) continue;
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
        }
    }
    return r;
}

} // namespace

GifAnimation::GifAnimation(const std::filesystem::path& file, int width, int height, int framesPerSecond,
                           GifPalette palette)
    : file_(file), width_(width), height_(height), fps_(std::max(framesPerSecond, 1)), palette_(std::move(palette)) {
    // If the file could not be opened, gif_ stays null and AddFrame refuses every picture.
    if (!file_.Failed()) Begin();
}

GifAnimation::~GifAnimation() {
    // Reached with an open GIF only if Finish was not called. Closing still writes through file_,
    // which is destroyed after this body.
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

void GifAnimation::Fail(const char* what, int gifError) {
    // The first error is kept, because later ones tend to be its consequences.
    if (failed_) return;
    failed_ = true;
    const char* reason = GifErrorString(gifError);
    error_ = std::string(what) + ": " + (reason ? reason : "unknown error");
}

bool GifAnimation::Begin() {
    int error = 0;
    // giflib keeps the address of file_ as UserData for the callback, so this object must stay
    // where it is; copying is deleted.
    gif_ = EGifOpen(&file_, WriteToFile, &error);
    if (gif_ == nullptr) {
        Fail("cannot start the GIF", error);
        return false;
    }
    // Delays, transparency and looping need GIF89a. The version must be set before the screen
    // descriptor, which writes the signature.
    EGifSetGifVersion(gif_, true);
    std::vector<GifColorType> colors(GifPalette::kEntries);
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = {palette_.Colors()[i][0], palette_.Colors()[i][1], palette_.Colors()[i][2]};
    ColorMapObject* map = GifMakeMapObject(GifPalette::kEntries, colors.data());
    const bool ok = map != nullptr && EGifPutScreenDesc(gif_, width_, height_, 8, 0, map) == GIF_OK;
    // giflib made its own copy of the map for the header, so this one is freed whether or not the
    // write worked.
    GifFreeMapObject(map);
    if (!ok) {
        Fail("cannot write the GIF header", gif_->Error);
        return false;
    }
    // NETSCAPE2.0 with a loop count of 0: play again for ever.
    static const GifByteType kLoop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") != GIF_OK || EGifPutExtensionBlock(gif_, 3, kLoop) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK) {
        Fail("cannot write the GIF loop", gif_->Error);
        return false;
    }
    // As long as no colour maps to kUnchanged, every pixel of the first frame differs from this
    // fill and its rectangle is the whole picture.
    previous_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), GifPalette::kUnchanged);
    return true;
}

int GifAnimation::DelayOf(int frame) const {
    // Rounding the start times rather than the delays keeps errors from adding up. At 15 frames
    // per second the starts are 0, 7, 13 and 20 hundredths, giving delays of 7, 6 and 7; a fixed 7
    // would reach 21.
    const auto at = [this](int k) { return static_cast<int>(std::lround(100.0 * k / fps_)); };
    return std::max(at(frame + 1) - at(frame), 1);
}

bool GifAnimation::AddFrame(const std::vector<std::uint8_t>& rgba) {
    if (Failed() || gif_ == nullptr) return false;
    if (rgba.size() != previous_.size() * 4) {
        failed_ = true;
        error_ = "a frame of the wrong size";
        return false;
    }
    std::vector<std::uint8_t> now(previous_.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        now[i] = palette_.Nearest(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
    Rect r = ChangedRect(now, previous_, width_, height_);
    if (r.Empty()) r = {0, 0, 0, 0}; // nothing changed: one unchanged pixel keeps the frame's time
    // Both edges are inclusive: columns 10 to 12 make a width of 3.
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    std::vector<std::uint8_t> area(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(r.top + y) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(r.left + x);
            // The first frame has nothing beneath it, so it keeps its real indices. Later, equal
            // pixels inside the rectangle become transparent and form runs that compress well.
            const bool same = frames_ > 0 && now[at] == previous_[at];
            area[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                same ? GifPalette::kUnchanged : now[at];
        }
    // This must follow the comparison above. If PutFrame then fails, no later frame is accepted,
    // so previous_ is not compared again.
    previous_ = std::move(now);
    return PutFrame(r.left, r.top, w, h, area, frames_ > 0);
}

bool GifAnimation::PutFrame(int left, int top, int width, int height, const std::vector<std::uint8_t>& indices,
                            bool transparent) {
    GraphicsControlBlock control{};
    // Each frame stays on the canvas for the next to draw over; any other disposal would make
    // previous_ differ from what is shown.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = DelayOf(frames_);
    control.TransparentColor = transparent ? GifPalette::kUnchanged : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The control block applies to the image that follows it, so it goes before the descriptor.
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, left, top, width, height, false, nullptr) != GIF_OK) {
        Fail("cannot write a GIF frame", gif_->Error);
        return false;
    }
    for (int y = 0; y < height; ++y) {
        auto* line =
            const_cast<GifPixelType*>(indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
        if (EGifPutLine(gif_, line, width) != GIF_OK) {
            Fail("cannot write a GIF frame", gif_->Error);
            return false;
        }
    }
    // Counted only after the last line, so frames_ is this frame's own index while its delay is
    // worked out.
    ++frames_;
    return true;
}

bool GifAnimation::Finish() {
    if (gif_ != nullptr) {
        int error = 0;
        const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
        // Cleared whatever the result, so the destructor does not close the GIF a second time.
        gif_ = nullptr;
        if (!closed) Fail("cannot end the GIF", error);
    }
    return !Failed() && file_.Commit();
}

std::string GifAnimation::Error() const {
    // The file's error comes first: giflib sees a failed write only as a short count and cannot
    // name the cause.
    if (file_.Failed()) return file_.Error();
    return error_;
}

} // namespace platform
