// Reading the pictures folder from the environment and the user-dirs file.
#include "platform/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {

namespace {
// Tries the possible sources of the pictures folder in order and returns the first non-empty path,
// without checking that the folder exists. Find reads the environment through a callable and
// leaves the user-dirs text to FromUserDirs.
constexpr std::string_view kKey = "XDG_PICTURES_DIR=";

std::filesystem::path Variable(const PicturesFolder::Environment& environment, const char* name) {
    const char* value = environment(name);
    // A variable set to an empty string counts as unset, so the search moves on.
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : std::filesystem::path{};
}

std::string Trimmed(const std::string& line) {
    const auto begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    // The carriage return is trimmed too, otherwise a line ending in CRLF would fail the closing
    // quote test.
    const auto end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end - begin + 1);
}
} // namespace

std::filesystem::path PicturesFolder::FromUserDirs(std::istream& text, const std::filesystem::path& home) {
    std::filesystem::path found;
    for (std::string line; std::getline(text, line);) {
        const std::string entry = Trimmed(line);
        // The key must open the trimmed line, which is also what skips comments starting with "#".
        if (entry.rfind(kKey, 0) != 0) continue;
        std::string value = entry.substr(kKey.size());
        // The size test keeps a lone quote from passing as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            const std::string rest = value.substr(5);
            // What follows "$HOME" must be nothing or a slash: "$HOMEWORK/x" leaves "WORK/x" and
            // is skipped.
            if (home.empty() || (!rest.empty() && rest.front() != '/')) continue;
            // The slash is dropped because appending an absolute path would replace home instead
            // of extending it.
            found = rest.empty() ? home : home / rest.substr(1);
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    return found;
}

std::filesystem::path PicturesFolder::Find(const Environment& environment) {
    if (auto direct = Variable(environment, "XDG_PICTURES_DIR"); !direct.empty()) return direct;
    const std::filesystem::path home = Variable(environment, "HOME");
    std::filesystem::path config = Variable(environment, "XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home / ".config";
    if (!config.empty()) {
        // A file that cannot be opened yields no lines, so the search falls through to the default
        // below.
        std::ifstream dirs(config / "user-dirs.dirs");
        if (auto listed = FromUserDirs(dirs, home); !listed.empty()) return listed;
    }
    return home.empty() ? std::filesystem::path{} : home / "Pictures";
}

std::filesystem::path PicturesFolder::Find() {
    return Find([](const char* name) { return std::getenv(name); });
}

} // namespace platform
