// The one way the game reads a JSON file: bounded in size and depth, with damage told apart from a passing fault.
#include "engine/storage/JsonFile.h"

#include "engine/core/BoundedJson.h"
#include "engine/storage/DurableFile.h"

#include <cerrno>

namespace engine {

BytesFileRead JsonFile::ReadBytes(const std::filesystem::path& file, std::size_t maxBytes) {
    BytesFileRead read;
    int systemError = 0;
    auto bytes = DurableFile::ReadBounded(file, maxBytes, &read.error, &systemError);
    if (bytes) {
        read.status = FileReadStatus::Ok;
        read.bytes = std::move(*bytes);
    } else if (systemError == ENOENT) {
        read.status = FileReadStatus::Missing;
        read.error.clear();
    } else {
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
        read.status = FileReadStatus::Damaged;
        read.error = file.string() + " is not usable JSON: " + problem;
        return read;
    }
    read.value = std::move(*value);
    return read;
}

} // namespace engine
