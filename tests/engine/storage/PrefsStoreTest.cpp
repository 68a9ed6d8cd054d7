// Tests of the preferences store: typed gets with defaults, writes pending until flushed.
#include "engine/storage/PrefsStore.h"

#include "engine/storage/DurableFile.h"

#include "StorageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::PrefsStore;
using storage_test::LogCapture;
using storage_test::TempFolder;
using testing::HasSubstr;

// Each test has its own folder, and stores are opened on the same path again and again. A second
// store knows only what has reached the disk, which is how the tests tell saved changes from
// pending ones.
class PrefsStoreTest : public testing::Test {
protected:
    std::filesystem::path File() const { return folder / "prefs.json"; }
    TempFolder folder;
};

TEST_F(PrefsStoreTest, AbsentKeysAnswerTheirDefaults) {
    // No file exists yet, and opening a store on the missing path is normal. Without a given
    // default, an int reads as 0 and a string as empty.
    const PrefsStore prefs(File());
    EXPECT_FALSE(prefs.HasKey("CountOpenGame"));
    EXPECT_EQ(prefs.GetInt("CountOpenGame"), 0);
    EXPECT_EQ(prefs.GetInt("open_ad_on_off", 1), 1);
    EXPECT_EQ(prefs.GetString("FIRSTTIME"), "");
    EXPECT_EQ(prefs.GetString("OPEN_AD_UNIT_ID", "built-in"), "built-in");
}

TEST_F(PrefsStoreTest, ValuesRoundTripAndAKeyOfTheOtherTypeAnswersTheDefault) {
    {
        PrefsStore prefs(File());
        prefs.SetInt("low", INT_MIN);
        prefs.SetInt("high", INT_MAX);
        prefs.SetString("FIRSTTIME", "2024-05-01 10:20:30");
        prefs.SetString("empty", "");
        EXPECT_TRUE(prefs.Save());
    }
    const PrefsStore prefs(File());
    EXPECT_EQ(prefs.GetInt("low"), INT_MIN);
    // The default differs from the stored value, so a lost key could not pass for a kept one.
    EXPECT_EQ(prefs.GetInt("high", 5), INT_MAX);
    EXPECT_EQ(prefs.GetString("FIRSTTIME"), "2024-05-01 10:20:30");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // A stored empty string is a value, not an absent key, so the default is not used.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    // A type mismatch is neither converted nor thrown; the getter answers as if the key were
    // absent.
    EXPECT_EQ(prefs.GetInt("FIRSTTIME", 7), 7);
    EXPECT_EQ(prefs.GetString("high", "default"), "default");
}

TEST_F(PrefsStoreTest, ChangesStayPendingUntilSave) {
    PrefsStore prefs(File());
    prefs.SetInt("CountOpenGame", 1);
    prefs.SetString("FIRSTTIME", "now");
    EXPECT_EQ(prefs.GetInt("CountOpenGame"), 1) << "visible at once in memory";
    // The temporary store reads the file, where nothing has been written yet.
    EXPECT_FALSE(PrefsStore(File()).HasKey("CountOpenGame"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PrefsStore(File()).GetInt("CountOpenGame"), 1);

    prefs.DeleteKey("FIRSTTIME");
    EXPECT_FALSE(prefs.HasKey("FIRSTTIME"));
    EXPECT_EQ(PrefsStore(File()).GetString("FIRSTTIME"), "now") << "a delete is pending too";
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(PrefsStore(File()).HasKey("FIRSTTIME"));
}

TEST_F(PrefsStoreTest, DestructorFlushesPendingChanges) {
    {
        PrefsStore prefs(File());
        // No Save follows: leaving the scope has to write the change.
        prefs.SetInt("NoAds", 1);
    }
    EXPECT_EQ(PrefsStore(File()).GetInt("NoAds"), 1);
}

TEST_F(PrefsStoreTest, FailedSaveKeepsChangesPendingForTheNextFlush) {
    const auto blocker = engine::DurableFile::TemporaryPathFor(File());
    {
        PrefsStore prefs(File());
        prefs.SetInt("IS_SHOW_RATE", 1);
        // A folder in the temporary file's place makes the save below fail.
        std::filesystem::create_directory(blocker);
        {
            LogCapture log;
            EXPECT_FALSE(prefs.Save());
            EXPECT_THAT(log.Text(), HasSubstr("[error] Could not write " + File().string()));
        }
        // Must go before `prefs` leaves its scope, since the destructor then retries the change
        // that the failed Save left pending.
        std::filesystem::remove(blocker);
    }
    EXPECT_EQ(PrefsStore(File()).GetInt("IS_SHOW_RATE"), 1);
}

TEST_F(PrefsStoreTest, CurrentIsTheStoreSetUntilItIsDestroyed) {
    EXPECT_THROW(PrefsStore::Current(), std::logic_error);
    {
        PrefsStore prefs(File());
        PrefsStore::SetCurrent(&prefs);
        // Written through Current and read through `prefs`: both are the same object, not a copy.
        PrefsStore::Current().SetInt("CountOpenGame", 2);
        EXPECT_EQ(prefs.GetInt("CountOpenGame"), 2);
    }
    // Nobody resets the pointer by hand; destroying the current store clears it, so Current throws
    // again instead of returning a dead object.
    EXPECT_THROW(PrefsStore::Current(), std::logic_error);
}

} // namespace
