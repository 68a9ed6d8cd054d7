// Finding the pictures folder: the variable, the user-dirs file, the home folder's Pictures.
#include "platform/PicturesFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using platform::PicturesFolder;

TEST(PicturesFolderTest, UserDirsLinesAsTheDesktopWritesThem) {
    struct Case {
        const char* text;
        const char* found;
    };
    // An empty result stands for "nothing usable": a commented-out line is skipped, $HOMEx is not
    // taken for $HOME, and a relative path is refused. Blanks around the line do no harm, and of
    // two settings the last one counts.
    for (const Case& c :
         {Case{"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
          Case{"# XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
          Case{"  XDG_PICTURES_DIR=\"/srv/pics\"  \n", "/srv/pics"}, Case{"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
          Case{"XDG_PICTURES_DIR=\"$HOMEx/y\"\nXDG_PICTURES_DIR=relative\n", ""},
          Case{"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"}}) {
        std::istringstream text(c.text);
        EXPECT_EQ(PicturesFolder::FromUserDirs(text, "/home/ann"), std::filesystem::path(c.found)) << c.text;
    }
}

TEST(PicturesFolderTest, TheVariableThenTheUserDirsFileThenHomePictures) {
    // The process number in the name keeps test processes that run side by side out of each
    // other's folder.
    const auto config = std::filesystem::temp_directory_path() / ("mt-userdirs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    // The temporary stream closes at the end of the statement, so the text is on disk before Find
    // looks for it.
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    std::map<std::string, std::string> env{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", config.string()}};
    // Stands in for the environment: null means an unset variable. The map is captured by
    // reference, so each change below is seen by the next Find.
    auto get = [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(PicturesFolder::Find(get), "/home/ann/Fotos");
    // The user-dirs file is still there and still says Fotos, so this shows that the variable
    // wins.
    env["XDG_PICTURES_DIR"] = "/data/pictures";
    EXPECT_EQ(PicturesFolder::Find(get), "/data/pictures");
    env.erase("XDG_PICTURES_DIR");
    // This folder does not exist, which leaves HOME as the last source.
    env["XDG_CONFIG_HOME"] = (config / "none").string();
    EXPECT_EQ(PicturesFolder::Find(get), "/home/ann/Pictures");
    env.clear();
    EXPECT_EQ(PicturesFolder::Find(get), "");
    std::filesystem::remove_all(config);
}

} // namespace
