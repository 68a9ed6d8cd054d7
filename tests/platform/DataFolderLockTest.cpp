// Tests of the data folder's lock: one holder at a time, released when the holder goes.
#include "platform/DataFolderLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named by process id so that test processes running
// together do not contend for one lock.
class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mt-lock-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstGoes) {
    {
        platform::DataFolderLock first(folder);
        ASSERT_TRUE(first.Held()) << first.Failure();
        platform::DataFolderLock second(folder);
        EXPECT_FALSE(second.Held());
        EXPECT_THAT(second.Failure(), testing::HasSubstr("another Marbletint is running"));
    }
    platform::DataFolderLock again(folder);
    EXPECT_TRUE(again.Held()) << "the lock file left behind does not block a new start";
}

TEST_F(DataFolderLockTest, ALinkPlantedAtTheLockFileIsNotFollowed) {
    const fs::path target = folder / "elsewhere";
    // The link points to a file that does not exist. Opening the lock file through the link would
    // create that target, so its absence afterwards shows that the link was not followed.
    fs::create_symlink(target, folder / platform::DataFolderLock::kFileName);
    platform::DataFolderLock lock(folder);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
