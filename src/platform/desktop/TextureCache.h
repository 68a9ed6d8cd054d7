// The graphics card's copies of engine textures, made and refreshed on use, released with the texture.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>

namespace platform {

// A GL texture lives in the engine texture's `native` handle, so it goes when the last sprite
// using it goes; once the context is gone (the renderer died first) nothing is deleted twice.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL name of the texture, uploading its pixels when they are new or changed; the white
    // texture for none.
    unsigned Get(engine::Texture* texture);
    // An engine texture standing for a GL texture made elsewhere (a rendered picture).
    engine::TextureRef Adopt(unsigned glTexture, int width, int height);

private:
    struct Record;
    std::shared_ptr<void> Own(unsigned glTexture, std::uint64_t version);

    std::uint64_t serial_; // tells this cache's textures from those of caches before it
    unsigned white_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // expires with the cache, and with it the context
};

} // namespace platform
