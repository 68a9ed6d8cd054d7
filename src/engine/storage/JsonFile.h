// The one way the game reads a JSON file: bounded in size and depth, with damage told apart from a passing fault.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What reading a file came to. The difference between Unreadable and Damaged decides what the
// caller may do with the file: damaged content is worth keeping aside and replacing, while a file
// that could not be read for a passing reason (no permission, an I/O error) may be perfectly
// good and must be left exactly as it is.
enum class FileReadStatus {
    Ok,
    Missing,    // no such file
    Unreadable, // it exists but the system refused or failed to read it
    Damaged,    // read, but too large, not a regular file, not JSON, or nested too deep
};

struct JsonFileRead {
    FileReadStatus status = FileReadStatus::Missing;
    nlohmann::json value; // when Ok
    std::string error;    // names the file and what is wrong; empty when Ok or Missing
};

struct BytesFileRead {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes; // when Ok
    std::string error;
};

class JsonFile {
public:
    // The whole file, refused above maxBytes; a parse result is never Ok for it.
    static BytesFileRead ReadBytes(const std::filesystem::path& file, std::size_t maxBytes);
    // The file's JSON value, under BoundedJson's depth bound.
    static JsonFileRead Read(const std::filesystem::path& file, std::size_t maxBytes);
    // Renames a damaged file to "<file>.corrupt-<UTC time>" (a fresh name, never over another) for
    // a human to look at, and logs it with the reason; the new name, or nullopt when the rename failed.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, const std::string& reason);
};

} // namespace engine
