// The file behind one store: loading with fallback to the last good copy, damaged files kept aside.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Files, for a store kept in "save.json":
//   save.json        the current content;
//   save.json.bak    the last good copy: the content save.json held before the latest write;
//   save.json.tmp    a write in progress (never read; removed and made afresh by the next write);
//   save.json.corrupt-<UTC time>, save.json.bak.corrupt-<UTC time>
//                    files that failed to load, kept aside untouched for a human to look at.
//
// Writing, once save.json is known good (it loaded, or we wrote it):
//   1. the new content goes to save.json.tmp and is flushed to the disk;
//   2. save.json is renamed to save.json.bak (replacing the older copy);
//   3. save.json.tmp is renamed to save.json, and the folder is flushed.
// Each rename is atomic, so at every instant, even if the process dies or the power goes, either
// save.json or save.json.bak is a complete good file: before step 2 save.json is; between 2 and 3
// save.json.bak is (save.json is briefly absent); after 3 both are. A save.json that is not known
// good (it failed to load and could not be moved aside) is overwritten in place by steps 1 and 3,
// so a bad file never displaces the good copy.
//
// Loading tries save.json, then save.json.bak. A file whose content cannot be used (above the size
// bound, not a regular file, or rejected by the store's parser) is renamed aside and logged with
// both names; nothing is ever deleted. With no usable copy the store starts empty, as on a first run.
// A file the system would not let us read (permission denied, an I/O error) is another matter: its
// content may be good, so it stays where it is, the fault is logged, and every write of this run
// is refused, so no save can replace it or push it out as the backup.
class StoreFile {
public:
    // Parses bytes into the store; returns false and describes the fault when they are unusable.
    using Parser = std::function<bool(std::string_view bytes, std::string* error)>;

    StoreFile(std::filesystem::path file, std::size_t maxBytes);

    // Feeds the first usable copy to parse; false when there is none (the store starts empty).
    bool Load(const Parser& parse);
    // Durably replaces the content as described above; logs and returns false on failure.
    bool Write(std::string_view bytes);
    // Why the latest Write failed, in a few words; empty after a success.
    const std::string& LastWriteError() const { return lastWriteError_; }

    const std::filesystem::path& Path() const { return file_; }
    std::size_t MaxBytes() const { return maxBytes_; }

private:
    bool TryWrite(std::string_view bytes, std::string* error);
    bool TryLoad(const std::filesystem::path& copy, const Parser& parse, bool& sawDamage);
    void SetAside(const std::filesystem::path& copy, const std::string& reason);
    void KeepUntouched(const std::filesystem::path& copy, const std::string& reason);

    std::filesystem::path file_;
    std::filesystem::path backup_;
    std::size_t maxBytes_;
    bool fileIsGood_ = false;
    std::string writeRefusal_; // set when a copy could not be read: writes are refused for the run
    std::string lastWriteError_;
};

} // namespace engine
