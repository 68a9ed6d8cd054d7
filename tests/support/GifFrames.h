// Decoding an animated GIF with giflib for tests: its size, loop extension, frame times and every frame as shown.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace mttest {

struct GifFrames {
    bool opened = false;
    int width = 0;
    int height = 0;
    bool loopsForever = false;                    // a NETSCAPE2.0 block with a loop count of 0
    std::vector<int> delays;                      // hundredths of a second, per frame
    std::vector<std::vector<std::uint8_t>> shown; // RGBA of the picture after each frame is drawn
};

// Frames are drawn one over the other as their disposal and transparency say (only "leave in
// place" and "none" are used by the game's writer; anything else is drawn the same way).
inline GifFrames DecodeGif(const std::filesystem::path& file) {
    GifFrames out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) return out;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return out;
    }
    out.opened = true;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    auto loopIn = [&](const ExtensionBlock* blocks, int count) {
        for (int i = 0; i + 1 < count; ++i)
            if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
                std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].ByteCount == 3 &&
                blocks[i + 1].Bytes[0] == 1 && blocks[i + 1].Bytes[1] == 0 && blocks[i + 1].Bytes[2] == 0)
                out.loopsForever = true;
    };
    loopIn(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        loopIn(image.ExtensionBlocks, image.ExtensionBlockCount);
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, f, &control);
        out.delays.push_back(control.DelayTime);
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor || map == nullptr || index >= map->ColorCount) continue;
                const std::size_t at = (static_cast<std::size_t>(d.Top + y) * static_cast<std::size_t>(out.width) +
                                        static_cast<std::size_t>(d.Left + x)) *
                                       4;
                canvas[at] = map->Colors[index].Red;
                canvas[at + 1] = map->Colors[index].Green;
                canvas[at + 2] = map->Colors[index].Blue;
                canvas[at + 3] = 255;
            }
        out.shown.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return out;
}

} // namespace mttest
