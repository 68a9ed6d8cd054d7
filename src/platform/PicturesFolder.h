// Where this desktop keeps the user's pictures, as the XDG user-directory rules find it.
#pragma once

#include <filesystem>
#include <functional>
#include <istream>

namespace platform {

class PicturesFolder {
public:
    using Environment = std::function<const char*(const char*)>;

    // $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of user-dirs.dirs in $XDG_CONFIG_HOME
    // (else ~/.config), else ~/Pictures. Empty when not even a home folder is known.
    static std::filesystem::path Find(const Environment& environment);
    static std::filesystem::path Find();
    // The folder an XDG_PICTURES_DIR="..." line of a user-dirs.dirs text names ("$HOME/..." or
    // an absolute path; later lines win, comments are skipped); empty when there is none.
    static std::filesystem::path FromUserDirs(std::istream& text, const std::filesystem::path& home);
};

} // namespace platform
