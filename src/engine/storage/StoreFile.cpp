// The file behind one store: loading with fallback to the last good copy, damaged files kept aside.
#include "engine/storage/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/JsonFile.h"

namespace engine {

namespace fs = std::filesystem;

// Load offers the main file and then the backup to the caller's parser, and what it meets decides
// how Write behaves afterwards. A main file that loads sets fileIsGood_, which lets a write turn
// it into the backup. A copy that cannot be read sets writeRefusal_, which is never cleared, so
// later writes fail before touching the disk. Load therefore has to run before the first Write.
StoreFile::StoreFile(fs::path file, std::size_t maxBytes)
    : file_(std::move(file)), backup_(fs::path(file_).concat(".bak")), maxBytes_(maxBytes) {}

bool StoreFile::Load(const Parser& parse) {
    bool sawDamage = false;
    if (TryLoad(file_, parse, sawDamage)) {
        fileIsGood_ = true;
        return true;
    }
    // fileIsGood_ stays false here, so the first write leaves this backup in place and only the
    // second one replaces it.
    if (TryLoad(backup_, parse, sawDamage)) {
        Log::Warn("Using the last good copy {} in place of {}", backup_.string(), file_.string());
        return true;
    }
    // Tested before sawDamage because one copy may be damaged and the other unreadable, and the
    // refusal to save matters more.
    if (!writeRefusal_.empty()) {
        Log::Error("No readable copy of {}; this run starts with an empty store and saves nothing", file_.string());
    } else if (sawDamage) {
        Log::Error("No good copy of {} is left; starting with an empty store", file_.string());
    } else {
        Log::Info("No {} yet; starting with an empty store", file_.string());
    }
    return false;
}

bool StoreFile::TryLoad(const fs::path& copy, const Parser& parse, bool& sawDamage) {
    BytesFileRead read = JsonFile::ReadBytes(copy, maxBytes_);
    if (read.status == FileReadStatus::Missing) return false;
    if (read.status == FileReadStatus::Unreadable) {
        KeepUntouched(copy, read.error);
        return false;
    }
    // A parser's complaint lands in read.error, so SetAside gets a reason whether reading or
    // parsing failed.
    if (read.status == FileReadStatus::Ok && parse(read.bytes, &read.error)) return true;
    sawDamage = true;
    SetAside(copy, read.error);
    return false;
}

void StoreFile::KeepUntouched(const fs::path& copy, const std::string& reason) {
    // The content may be perfectly good: moving it aside or saving over it could turn a passing
    // fault (a permission, a flaky disk) into lost progress.
    Log::Error("{} cannot be read ({}); it is left as it is, and nothing is written over it in this run", copy.string(),
               reason);
    if (writeRefusal_.empty()) writeRefusal_ = copy.filename().string() + " could not be read and is left untouched";
}

void StoreFile::SetAside(const fs::path& copy, const std::string& reason) { JsonFile::SetAside(copy, reason); }

bool StoreFile::Write(std::string_view bytes) {
    lastWriteError_.clear();
    if (TryWrite(bytes, &lastWriteError_)) return true;
    Log::Error("Could not write {}: {}", file_.string(), lastWriteError_);
    return false;
}

bool StoreFile::TryWrite(std::string_view bytes, std::string* error) {
    if (!writeRefusal_.empty()) {
        *error = writeRefusal_;
        return false;
    }
    // Content of exactly maxBytes_ passes; Load reads with the same bound, so a larger file would
    // be unusable next time.
    if (bytes.size() > maxBytes_) {
        *error = std::to_string(bytes.size()) + " bytes is more than the limit of " + std::to_string(maxBytes_);
        return false;
    }
    // A missing data folder would otherwise fail every save of the run.
    std::error_code ignored;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);
    const bool written = fileIsGood_ ? DurableFile::ReplaceKeepingPrevious(file_, bytes, backup_, error)
                                     : DurableFile::WriteAtomically(file_, bytes, error);
    // Once true it stays true: a failed write does not unmark the file.
    fileIsGood_ = fileIsGood_ || written;
    return written;
}

} // namespace engine
