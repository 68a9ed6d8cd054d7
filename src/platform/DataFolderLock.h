// One running game per data folder: a second start on the same folder is refused, not raced.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Holds an exclusive advisory lock on "<folder>/marbletint.lock" for its lifetime. Two games
// writing one save would each write over the other's progress; the kernel drops the lock when
// the holder ends, however it ends (a kill included), so a stale lock file never blocks a start.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "marbletint.lock";

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock is not held (another game holds it, or the file cannot be opened).
    const std::string& Failure() const { return failure_; }

private:
    int fd_ = -1;
    std::string failure_;
};

} // namespace platform
