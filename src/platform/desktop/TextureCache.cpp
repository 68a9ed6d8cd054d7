// Texture upload and lifetime.
#include "platform/desktop/TextureCache.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace platform {

// Keeps a GL texture behind each engine texture: Get compares the version in the record held by
// `native` with the texture's own and uploads again when they differ, while Adopt wraps an
// existing GL texture in the same kind of record. Records carry the serial of their cache, so one
// made by another cache is replaced rather than used. Its calls need the cache's GL context to be
// current.
struct TextureCache::Record {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t owner = 0; // the cache, and so the context, the texture was made in
};

namespace {

std::uint64_t nextSerial = 1;

GLuint MakeTexture(int width, int height, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return id;
}

} // namespace

TextureCache::TextureCache() : serial_(nextSerial++) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
}

TextureCache::~TextureCache() { glDeleteTextures(1, &white_); }

std::shared_ptr<void> TextureCache::Own(unsigned glTexture, std::uint64_t version) {
    // The deleter watches the cache through a weak pointer, so a texture that outlives the cache
    // frees its record and makes no GL call.
    std::weak_ptr<int> alive = alive_;
    return std::shared_ptr<Record>(new Record{glTexture, version, serial_}, [alive](Record* record) {
        if (!alive.expired()) glDeleteTextures(1, &record->id);
        delete record;
    });
}

unsigned TextureCache::Get(engine::Texture* texture) {
    if (texture == nullptr) return white_;
    auto* record = static_cast<Record*>(texture->native.get());
    // A texture made in an earlier context (an earlier window) is made again in this one.
    if (record != nullptr && record->owner != serial_) record = nullptr;
    if (record != nullptr && record->version == texture->version) return record->id;
    const std::size_t expected =
        static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
    // Pixels that don't fill the size at four bytes each (2 x 3 needs 24) are not uploaded; the
    // previous upload stays in use, or white where there is none.
    if (texture->pixels.size() != expected || expected == 0) return record != nullptr ? record->id : white_;
    if (record == nullptr) {
        texture->native = Own(MakeTexture(texture->width, texture->height, texture->pixels.data()), texture->version);
        return static_cast<Record*>(texture->native.get())->id;
    }
    glBindTexture(GL_TEXTURE_2D, record->id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
    record->version = texture->version;
    return record->id;
}

engine::TextureRef TextureCache::Adopt(unsigned glTexture, int width, int height) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = width;
    texture->height = height;
    // Storing the current version makes Get return this GL name at once, without looking at the
    // pixels.
    texture->native = Own(glTexture, texture->version);
    return texture;
}

} // namespace platform
