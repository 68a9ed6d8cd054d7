// Whole-file writes that survive a crash at any instant, and size-bounded whole-file reads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Every write goes to "<file>.tmp" in the same folder, is flushed to the disk (fsync), and only
// then renamed over the target; the folder is flushed last so the rename itself is kept. A reader
// therefore sees either the complete old content or the complete new one, never a torn file.
// A stale "<file>.tmp" left by a crash is removed by the next write, which then creates its own
// afresh (never following a link), so the write cannot land outside the file's folder.
// Failures never throw: they return false / nullopt and describe the cause in *error (may be null).
class DurableFile {
public:
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

    // As WriteAtomically, and the content being replaced is kept as `previous` (renamed, so it is
    // never copied or torn). Between the two renames `file` is briefly absent while `previous`
    // already holds its old content: a reader that falls back to `previous` always finds a whole
    // file. With no `file` yet this is a plain WriteAtomically and `previous` is left alone.
    static bool ReplaceKeepingPrevious(const std::filesystem::path& file, std::string_view bytes,
                                       const std::filesystem::path& previous, std::string* error);

    // The whole content of a regular file, refused when it is larger than maxBytes so a damaged or
    // hostile file cannot make us allocate without limit. *systemError (may be null) is the errno of
    // a failed system call (ENOENT for a missing file), and 0 when the file itself was refused.
    static std::optional<std::string> ReadBounded(const std::filesystem::path& file, std::size_t maxBytes,
                                                  std::string* error, int* systemError = nullptr);

    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);
};

} // namespace engine
