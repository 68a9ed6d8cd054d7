// Tests of the typed save store: round trips, missing keys, type tags, deletes and failed writes.
#include "engine/storage/SaveStore.h"

#include "engine/storage/DurableFile.h"

#include "StorageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace {

using engine::MissingKeyError;
using engine::SaveStore;
using engine::SaveTypeError;
using storage_test::LogCapture;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
using testing::AllOf;
using testing::HasSubstr;

// These tests drive a typed key-value store against a real file in a scratch folder. Most save
// through one store object and read through a second one opened on the same path, so they check
// what reached the file and not just what is in memory. The records carry JSON conversions and
// defaulted equality, which lets a whole Progress be compared after a round trip. Other tests set
// up a failure first, such as a blocked write or a wrong type, and then check the error text, the
// value in memory and the value on disk separately.
struct PartProgress {
    std::vector<int> coloured;
    bool shown = false;
    bool operator==(const PartProgress&) const = default;
};
// The generated from_json looks up each field by name, so a missing or wrongly typed field throws
// instead of leaving the member at its default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PartProgress, coloured, shown)

struct Progress {
    std::string name;
    std::map<std::string, PartProgress> parts;
    bool operator==(const Progress&) const = default;
};
// The parts map becomes a JSON object keyed by part name, and its values go through the
// PartProgress conversion above.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, name, parts)

// A record whose fields clash with Progress's: loading one as the other must fail.
struct Counter {
    // Progress stores text under the same field name, so a mix-up fails on the type of a field
    // that is present, not on a missing one.
    int name = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Counter, name)

const Progress kProgress{"Duck", {{"Body", {{3, 1, 2}, true}}, {"Beak", {{}, false}}}};

// GoogleTest builds a new fixture for each test, so a test starts with an empty folder and no save
// file.
class SaveStoreTest : public testing::Test {
protected:
    std::filesystem::path File() const { return folder / "save.json"; }
    TempFolder folder;
};

TEST_F(SaveStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // Values that a careless text form would lose: a negative zero, a number below the smallest
    // normal float (about 1.2e-38), the largest float, and infinities, which JSON numbers cannot
    // express.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -3.5e-41f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    // An empty text, characters JSON has to escape, multi-byte UTF-8 and an embedded NUL. The
    // explicit length 10 counts 3 letters, the NUL and 6 letters; without it the string would end
    // at "nul".
    const std::vector<std::string> texts = {"", "plain", "quote \" slash \\ line\n", "Möwe 🦆",
                                            std::string("nul\0inside", 10)};
    {
        // The inner scope destroys this store before the file is opened again, so the second half
        // can rely on nothing but the file.
        SaveStore store(File());
        ASSERT_TRUE(store.Save("true", true));
        ASSERT_TRUE(store.Save("false", false));
        // The key is built from the value, for example "int-2147483648", and the reading loop
        // below has to build it the same way.
        for (int i : {0, -1, INT_MIN, INT_MAX})
            ASSERT_TRUE(store.Save("int" + std::to_string(i), i));
        for (std::size_t i = 0; i < floats.size(); ++i)
            ASSERT_TRUE(store.Save("float" + std::to_string(i), floats[i]));
        // NaN is kept out of the floats list because it compares unequal to itself, so the
        // EXPECT_EQ in the reading loop would fail on it.
        ASSERT_TRUE(store.Save("nan", std::numeric_limits<float>::quiet_NaN()));
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(store.Save("text" + std::to_string(i), texts[i]));
        ASSERT_TRUE(store.Save("record", kProgress));
        EXPECT_EQ(store.Load<Progress>("record"), kProgress) << "in memory";
    }
    SaveStore reopened(File());
    EXPECT_TRUE(reopened.Load<bool>("true"));
    EXPECT_FALSE(reopened.Load<bool>("false"));
    for (int i : {0, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(reopened.Load<int>("int" + std::to_string(i)), i);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float loaded = reopened.Load<float>("float" + std::to_string(i));
        EXPECT_EQ(loaded, floats[i]);
        // -0.0f == 0.0f is true, so the comparison above cannot notice a lost sign; signbit can.
        EXPECT_EQ(std::signbit(loaded), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(reopened.Load<float>("nan")));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reopened.Load<std::string>("text" + std::to_string(i)), texts[i]);
    EXPECT_EQ(reopened.Load<Progress>("record"), kProgress);
}

TEST_F(SaveStoreTest, LaterSaveReplacesTheValueAndItsType) {
    SaveStore store(File());
    ASSERT_TRUE(store.Save("Coin", 5));
    ASSERT_TRUE(store.Save("Coin", 7));
    // The literal picks the stored type: 1 is saved as an int and true as a bool under the same
    // key.
    ASSERT_TRUE(store.Save("Flag", 1));
    ASSERT_TRUE(store.Save("Flag", true));
    SaveStore reopened(File());
    EXPECT_EQ(reopened.Load<int>("Coin"), 7);
    EXPECT_TRUE(reopened.Load<bool>("Flag"));
    // The old int tag must be gone, so asking for the earlier type fails even though true could
    // convert to 1.
    EXPECT_THROW(reopened.Load<int>("Flag"), SaveTypeError);
}

TEST_F(SaveStoreTest, MissingKeyThrowsAnErrorNamingTheKey) {
    SaveStore store(File());
    EXPECT_FALSE(store.KeyExists("Coin"));
    // The exception is caught by hand because its exact text is checked; it quotes the key and
    // gives the file's name without its folder.
    try {
        store.Load<int>("Coin");
        FAIL() << "no error for an absent key";
    } catch (const MissingKeyError& e) {
        EXPECT_STREQ(e.what(), "Key \"Coin\" was not found in save.json");
    }
    EXPECT_THROW(store.Load<Progress>("DataAllModel"), MissingKeyError);
}

TEST_F(SaveStoreTest, LoadAsAnotherTypeThrowsEvenAfterReopening) {
    {
        SaveStore store(File());
        // The values are picked so that a lenient store could convert them: true, 1, 1.0 and "1"
        // all resemble the same number.
        store.Save("bool", true);
        store.Save("int", 1);
        store.Save("float", 1.0f);
        store.Save("text", std::string("1"));
        store.Save("record", kProgress);
    }
    const SaveStore store(File());
    struct Mismatch {
        std::string key;
        std::string asType;
        // The type to load is a template argument, so each row wraps its call in a function to fit
        // in one table.
        std::function<void()> load;
    };
    const std::vector<Mismatch> mismatches = {
        {"bool", "int", [&] { store.Load<int>("bool"); }},
        {"int", "bool", [&] { store.Load<bool>("int"); }},
        {"int", "float", [&] { store.Load<float>("int"); }},
        {"float", "int", [&] { store.Load<int>("float"); }},
        {"text", "int", [&] { store.Load<int>("text"); }},
        {"int", "record", [&] { store.Load<Progress>("int"); }},
        {"record", "string", [&] { store.Load<std::string>("record"); }},
    };
    for (const auto& mismatch : mismatches) {
        try {
            mismatch.load();
            // ADD_FAILURE records the failure and lets the loop go on to the remaining pairs,
            // where FAIL would leave the test.
            ADD_FAILURE() << mismatch.key << " loaded as " << mismatch.asType;
        } catch (const SaveTypeError& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr("\"" + mismatch.key + "\""), HasSubstr("not as " + mismatch.asType)));
        }
    }
}

// Both values are stored as records, so the type tag matches and the error has to come from
// converting the fields.
TEST_F(SaveStoreTest, RecordOfAnotherShapeThrowsTypeErrorNamingTheKey) {
    SaveStore store(File());
    store.Save("DataAllModel", kProgress);
    store.Save("Counter", Counter{3});
    try {
        store.Load<Counter>("DataAllModel");
        FAIL() << "a Progress record loaded as a Counter";
    } catch (const SaveTypeError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"DataAllModel\""));
    }
    EXPECT_THROW(store.Load<Progress>("Counter"), SaveTypeError);
    // The two failed loads have left the stored values as they were.
    EXPECT_EQ(store.Load<Counter>("Counter").name, 3);
}

TEST_F(SaveStoreTest, DamagedRecordInsideASoundFileFailsOnlyThatKey) {
    // The JSON and the tags are valid here; the fault is one level deeper, where "coloured" holds
    // text instead of a list of ints. Opening accepts the file and the error waits until that
    // record is loaded.
    WriteBytes(File(), R"({"version":1,"values":{
        "Coin":{"type":"int","value":40},
        "DataAllModel":{"type":"record","value":{"name":"Duck","parts":{"Body":{"coloured":"oops","shown":true}}}}}})");
    SaveStore store(File());
    EXPECT_EQ(store.Load<int>("Coin"), 40);
    EXPECT_TRUE(store.KeyExists("DataAllModel"));
    EXPECT_THROW(store.Load<Progress>("DataAllModel"), SaveTypeError);
    // A record that fails to convert does not condemn the file, so nothing is set aside.
    EXPECT_TRUE(storage_test::NamesStartingWith(folder.Path(), "save.json.corrupt").empty());
}

TEST_F(SaveStoreTest, LoadWithDefaultStandsInOnlyForAnAbsentKey) {
    SaveStore store(File());
    EXPECT_TRUE(store.Load("sound", true));
    // The type is spelled out because the default is a string literal, not a std::string.
    EXPECT_EQ(store.Load<std::string>("name", "none"), "none");
    EXPECT_EQ(store.Load("record", Progress{"fallback", {}}).name, "fallback");
    store.Save("sound", false);
    store.Save("Coin", 3);
    EXPECT_FALSE(store.Load("sound", true));
    EXPECT_EQ(store.Load("Coin", 0), 3);
    // The default does not hide a type mismatch: the key exists as an int, so asking for a float
    // still throws.
    EXPECT_THROW(store.Load("Coin", 0.0f), SaveTypeError);
}

TEST_F(SaveStoreTest, DeleteRemovesOnlyThatKeyDurably) {
    {
        SaveStore store(File());
        store.Save("DataAllModel", kProgress);
        store.Save("Coin", 10);
        EXPECT_TRUE(store.DeleteKey("DataAllModel"));
        EXPECT_FALSE(store.KeyExists("DataAllModel"));
        EXPECT_TRUE(store.DeleteKey("DataAllModel")) << "deleting an absent key is not a failure";
    }
    SaveStore reopened(File());
    // Reading through a new store shows that the deletion reached the file and not just memory.
    EXPECT_FALSE(reopened.KeyExists("DataAllModel"));
    EXPECT_EQ(reopened.Load<int>("Coin"), 10);
}

TEST_F(SaveStoreTest, OpeningAndDeletingOnAFirstRunWriteNothing) {
    SaveStore store(File());
    store.DeleteKey("DataAllModel");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SaveStoreTest, FailedWriteKeepsTheValueForTheNextSave) {
    SaveStore store(File());
    ASSERT_TRUE(store.Save("Coin", 1));
    // A folder at the path of the temporary file makes it impossible to open that path for
    // writing, so the save fails before it touches the real file.
    const auto blocker = engine::DurableFile::TemporaryPathFor(File());
    std::filesystem::create_directory(blocker);
    {
        LogCapture log;
        EXPECT_FALSE(store.Save("Coin", 2));
        EXPECT_THAT(log.Text(), AllOf(HasSubstr("[error] Could not write " + File().string()), HasSubstr("\"Coin\"")));
    }
    // Memory and file now differ on purpose: this store holds 2, while a second store opened on
    // the file reads 1.
    EXPECT_EQ(store.Load<int>("Coin"), 2);
    EXPECT_EQ(SaveStore(File()).Load<int>("Coin"), 1) << "the file keeps its last complete content";
    std::filesystem::remove(blocker);
    // Saving a different key writes the whole set of values, which carries the pending Coin of 2
    // to disk as well.
    ASSERT_TRUE(store.Save("KeyTut", true));
    SaveStore reopened(File());
    EXPECT_EQ(reopened.Load<int>("Coin"), 2);
    EXPECT_TRUE(reopened.Load<bool>("KeyTut"));
}

TEST_F(SaveStoreTest, SaveThatWouldPassTheSizeBoundIsRefused) {
    SaveStore store(File(), 1024);
    ASSERT_TRUE(store.Save("name", std::string("short")));
    LogCapture log;
    // 2000 characters cannot fit in a file bounded to 1024 bytes. Unlike a failed write, a refused
    // save leaves the old value in memory too, as the checks below show.
    EXPECT_FALSE(store.Save("name", std::string(2000, 'x')));
    EXPECT_THAT(log.Text(), HasSubstr("\"name\" not saved"));
    EXPECT_EQ(store.Load<std::string>("name"), "short");
    EXPECT_EQ(SaveStore(File(), 1024).Load<std::string>("name"), "short");
}

TEST_F(SaveStoreTest, WritesIntoAMissingDataFolder) {
    // The "new" folder does not exist yet, so the save has to create it.
    const auto file = folder / "new" / "save.json";
    SaveStore store(file);
    ASSERT_TRUE(store.Save("Coin", 4));
    EXPECT_EQ(SaveStore(file).Load<int>("Coin"), 4);
}

TEST_F(SaveStoreTest, CurrentIsTheStoreSetUntilItIsDestroyed) {
    EXPECT_THROW(SaveStore::Current(), std::logic_error);
    {
        SaveStore store(File());
        SaveStore::SetCurrent(&store);
        SaveStore::Current().Save("Coin", 9);
        EXPECT_EQ(store.Load<int>("Coin"), 9);
    }
    // Leaving the scope destroyed the store, which must also clear the current pointer; otherwise
    // Current would hand out a dead object.
    EXPECT_THROW(SaveStore::Current(), std::logic_error);
}

} // namespace
