// The one way the game reads a JSON file: bounded in size and depth, with damage told apart from a passing fault.
#include "engine/storage/JsonFile.h"

#include "engine/core/BoundedJson.h"
#include "engine/storage/DurableFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The result is 16 characters (eight digits, T, six digits, Z), so it fits the buffer with its
// terminator, and names built from it sort by time as plain text.
std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// symlink_status looks at the name itself without following it, so a link whose target is gone
// still counts as taken.
bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

// A fresh name beside the damaged file; a counter keeps two failures within one second apart.
fs::path AsideNameFor(const fs::path& file) {
    const fs::path base = WithSuffix(WithSuffix(file, ".corrupt-"), UtcTimestamp());
    fs::path candidate = base;
    // Each number goes onto base, not onto the last candidate: with the plain name and "-1" both
    // taken, the result ends in "-2", not "-1-2".
    for (int n = 1; Exists(candidate); ++n)
        candidate = WithSuffix(WithSuffix(base, "-"), std::to_string(n));
    return candidate;
}

} // namespace

BytesFileRead JsonFile::ReadBytes(const std::filesystem::path& file, std::size_t maxBytes) {
    BytesFileRead read;
    int systemError = 0;
    auto bytes = DurableFile::ReadBounded(file, maxBytes, &read.error, &systemError);
    if (bytes) {
        read.status = FileReadStatus::Ok;
        read.bytes = std::move(*bytes);
    } else if (systemError == ENOENT) {
        read.status = FileReadStatus::Missing;
        // ReadBounded has described the failed open, but an absent file is no fault to report.
        read.error.clear();
    } else {
        // No bytes and no errno means ReadBounded refused the file itself, for its size or its
        // kind; an errno such as EACCES says nothing about the content.
        read.status = systemError != 0 ? FileReadStatus::Unreadable : FileReadStatus::Damaged;
    }
    return read;
}

JsonFileRead JsonFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    BytesFileRead bytes = ReadBytes(file, maxBytes);
    JsonFileRead read{bytes.status, nullptr, std::move(bytes.error)};
    if (bytes.status != FileReadStatus::Ok) return read;
    std::string problem;
    auto value = BoundedJson::Parse(bytes.bytes, &problem);
    if (!value) {
        // The bytes were read, so the Ok carried over from ReadBytes must be turned into Damaged
        // here.
        read.status = FileReadStatus::Damaged;
        read.error = file.string() + " is not usable JSON: " + problem;
        return read;
    }
    read.value = std::move(*value);
    return read;
}

// The new name lies in the same folder, so the content is renamed and not copied; if that fails,
// the file stays under its own name.
std::optional<fs::path> JsonFile::SetAside(const fs::path& file, const std::string& reason) {
    const fs::path aside = AsideNameFor(file);
    if (std::rename(file.c_str(), aside.c_str()) == 0) {
        Log::Error("{} cannot be loaded ({}); kept it aside as {}", file.string(), reason, aside.string());
        return aside;
    }
    Log::Error("{} cannot be loaded ({}) and could not be kept aside as {}: {}", file.string(), reason, aside.string(),
               std::strerror(errno));
    return std::nullopt;
}

} // namespace engine
