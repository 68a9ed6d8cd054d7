// Buffered writes to a part file, durable commit by rename, and plain words for write errors.
#include "platform/media/MediaFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// Gathers bytes in memory, spills them to a sibling part file and gives that file the target name
// by a rename at commit. Write appends and calls Flush once 65536 bytes are waiting; Commit
// flushes the rest, and the destructor aborts whatever was not committed. They share error_, so a
// failed open already makes the first Write return false.
constexpr std::size_t kBufferBytes = 1 << 16;
}

MediaFile::MediaFile(std::filesystem::path target) : target_(std::move(target)) {
    part_ = target_;
    part_ += ".part";
    fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = errno;
    buffer_.reserve(kBufferBytes);
}

MediaFile::~MediaFile() {
    if (!committed_) Abort();
}

void MediaFile::Fail(int error) {
    // The first error wins; a zero becomes EIO so that Failed() still turns true.
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool MediaFile::Write(const void* data, std::size_t size) {
    if (Failed()) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return buffer_.size() < kBufferBytes || Flush();
}

bool MediaFile::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size() && !Failed()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a full disk, which also keeps the loop from
        // spinning.
        if (n <= 0) Fail(n < 0 ? errno : ENOSPC);
        else done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return !Failed();
}

bool MediaFile::Commit() {
    // After a successful commit, a second call returns true without touching the file.
    if (committed_ || Failed() || !Flush()) return committed_;
    // Synced before the rename, so the target name never stands for data still waiting to reach
    // the disk.
    if (::fsync(fd_) != 0) Fail(errno);
    if (::close(fd_) != 0) Fail(errno);
    // Cleared even if close failed, so Abort cannot close the same descriptor number again.
    fd_ = -1;
    if (!Failed() && ::rename(part_.c_str(), target_.c_str()) != 0) Fail(errno);
    if (Failed()) {
        Abort();
        return false;
    }
    committed_ = true;
    return true;
}

void MediaFile::Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(part_.c_str());
}

std::string MediaFile::Error() const { return Failed() ? Describe(error_, target_.parent_path()) : std::string{}; }

std::string MediaFile::Describe(int error, const std::filesystem::path& where) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "no space left on the disk";
    case EACCES:
    case EPERM:
    case EROFS:
        return "no permission to write to " + where.string();
    default:
        return std::strerror(error);
    }
}

} // namespace platform
