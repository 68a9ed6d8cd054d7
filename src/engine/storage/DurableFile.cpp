// Whole-file writes that survive a crash at any instant, and size-bounded whole-file reads.
#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Closes the descriptor on every path out, so an early failure never leaks it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // close() can report a deferred write error (NFS and friends), so it is checked when it matters.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool Fail(std::string* error, const std::string& what, const fs::path& path, int errorNumber) {
    if (error) *error = what + " " + path.string() + ": " + std::strerror(errorNumber);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int SyncRetryingInterrupts(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

fs::path FolderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Writes and flushes the temporary file; on failure it is removed again so no half file lingers.
bool WriteTemporary(const fs::path& temporary, std::string_view bytes, std::string* error) {
    // A stale temporary (a crash, or a link planted there) is removed rather than opened, and the new
    // one must be created afresh: O_EXCL | O_NOFOLLOW never follows a link out of the data folder.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return Fail(error, "cannot remove", temporary, errno);
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) return Fail(error, "cannot create", temporary, errno);
    const bool ok = WriteAll(fd.Get(), bytes) && SyncRetryingInterrupts(fd.Get()) == 0 && fd.Close();
    if (!ok) {
        Fail(error, "cannot write", temporary, errno);
        ::unlink(temporary.c_str());
    }
    return ok;
}

bool SyncFolder(const fs::path& folder, std::string* error) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) return Fail(error, "cannot open folder", folder, errno);
    if (SyncRetryingInterrupts(fd.Get()) != 0) return Fail(error, "cannot flush folder", folder, errno);
    return true;
}

bool RenameTemporary(const fs::path& temporary, const fs::path& file, std::string* error) {
    if (::rename(temporary.c_str(), file.c_str()) == 0) return true;
    Fail(error, "cannot rename " + temporary.string() + " to", file, errno);
    ::unlink(temporary.c_str());
    return false;
}

std::optional<std::string> ReadOpenFile(int fd, const fs::path& file, std::size_t expectedBytes, std::size_t maxBytes,
                                        std::string* error, int* systemError) {
    // Read straight into the result; room for one byte past the size fstat gave catches a file
    // that grew since, and the bound is checked whenever the room runs out.
    std::string bytes(std::min(expectedBytes, maxBytes) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) {
                if (error)
                    *error = file.string() + " is larger than the limit of " + std::to_string(maxBytes) + " bytes";
                return std::nullopt;
            }
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(2 * have, 1 << 16)));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (systemError) *systemError = errno;
            Fail(error, "cannot read", file, errno);
            return std::nullopt;
        }
        if (got == 0) {
            bytes.resize(have);
            return bytes;
        }
        have += static_cast<std::size_t>(got);
    }
}

} // namespace

fs::path DurableFile::TemporaryPathFor(const fs::path& file) {
    fs::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

bool DurableFile::WriteAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    const fs::path temporary = TemporaryPathFor(file);
    return WriteTemporary(temporary, bytes, error) && RenameTemporary(temporary, file, error) &&
           SyncFolder(FolderOf(file), error);
}

bool DurableFile::ReplaceKeepingPrevious(const fs::path& file, std::string_view bytes, const fs::path& previous,
                                         std::string* error) {
    const fs::path temporary = TemporaryPathFor(file);
    if (!WriteTemporary(temporary, bytes, error)) return false;
    // The new content is whole on disk before the old one moves, which keeps the window in which
    // `file` is absent down to the gap between two renames.
    if (::rename(file.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
        Fail(error, "cannot rename " + file.string() + " to", previous, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return RenameTemporary(temporary, file, error) && SyncFolder(FolderOf(file), error);
}

std::optional<std::string> DurableFile::ReadBounded(const fs::path& file, std::size_t maxBytes, std::string* error,
                                                    int* systemError) {
    if (systemError) *systemError = 0;
    // O_NONBLOCK keeps a FIFO planted under the file's name from hanging the start; regular files
    // ignore it.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen()) {
        if (systemError) *systemError = errno;
        Fail(error, "cannot open", file, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        if (systemError) *systemError = errno;
        Fail(error, "cannot inspect", file, errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        if (error) *error = file.string() + " is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        if (error) {
            *error = file.string() + " is " + std::to_string(info.st_size) + " bytes, larger than the limit of " +
                     std::to_string(maxBytes) + " bytes";
        }
        return std::nullopt;
    }
    return ReadOpenFile(fd.Get(), file, static_cast<std::size_t>(info.st_size), maxBytes, error, systemError);
}

} // namespace engine
