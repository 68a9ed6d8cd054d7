// Tests of saves written behind the frame: they reach the disk, keep their order, report failures once.
#include "engine/storage/SaveStore.h"

#include "StorageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::SaveStore;
using storage_test::TempFolder;
namespace fs = std::filesystem;

TEST(BackgroundSaveTest, TheFileEndsWithTheLatestValueWhicheverWayItWasSaved) {
    TempFolder folder;
    {
        SaveStore store(folder / "save.json");
        ASSERT_TRUE(store.SaveInBackground("Coin", 1));
        // A direct save between queued ones: the earlier 1 must not land after it, nor may it win
        // over the later 3 and 4.
        ASSERT_TRUE(store.Save("Coin", 2));
        ASSERT_TRUE(store.SaveInBackground("Coin", 3));
        ASSERT_TRUE(store.SaveInBackground("Coin", 4));
    } // closing writes what is still queued
    // A second store on the same path can only know the value from the disk.
    EXPECT_EQ(SaveStore(folder / "save.json").Load<int>("Coin"), 4);
}

TEST(BackgroundSaveTest, AFailedWriteIsReportedOnceAndTheValueGoesWithTheNextWrite) {
    TempFolder folder;
    SaveStore store(folder / "save.json");
    fs::create_directory(folder / "save.json.tmp");
    // True means accepted, not written: the folder in the temporary file's place makes the write
    // itself fail later.
    ASSERT_TRUE(store.SaveInBackground("Coin", 5));
    // Without this wait the failure might not be recorded yet when it is taken.
    store.WaitForBackgroundWrite();
    const auto failure = store.TakeBackgroundFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_THAT(*failure, testing::HasSubstr("save.json.tmp"));
    EXPECT_FALSE(store.TakeBackgroundFailure().has_value());
    fs::remove(folder / "save.json.tmp");
    // Saving another key also carries the Coin value that failed to reach the disk.
    ASSERT_TRUE(store.Save("Tut", true));
    EXPECT_EQ(SaveStore(folder / "save.json").Load<int>("Coin"), 5);
}

} // namespace
