// A file written whole or not at all: bytes go to "<name>.part", which takes the real name only once complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Writes are buffered; the first failure is kept (with the system's reason) and every later
// write is refused. Commit flushes, syncs and renames; a file that was not committed is removed
// when the object goes, so a failed or abandoned write leaves nothing behind.
class MediaFile {
public:
    explicit MediaFile(std::filesystem::path target);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    bool Write(const void* data, std::size_t size);
    // True when the whole file is in place under its name.
    bool Commit();
    // Removes whatever was written.
    void Abort();

    bool Failed() const { return error_ != 0; }
    // Why the file could not be written, in words a player understands; empty while all is well.
    std::string Error() const;
    // The words for a system error number: no space, no permission, or the system's own.
    static std::string Describe(int error, const std::filesystem::path& where);
    const std::filesystem::path& Target() const { return target_; }

private:
    bool Flush();
    void Fail(int error);

    std::filesystem::path target_;
    std::filesystem::path part_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
    std::vector<std::uint8_t> buffer_;
};

} // namespace platform
