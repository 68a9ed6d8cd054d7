// Tests of what both stores do with damaged files: kept aside, logged, the last good copy used.
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"

#include "StorageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using engine::PrefsStore;
using engine::SaveStore;
using storage_test::LogCapture;
using storage_test::NamesStartingWith;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
using testing::AllOf;
using testing::HasSubstr;
namespace fs = std::filesystem;

// Store files are damaged on disk here, then reopened to check that the damaged bytes are kept
// aside, the fault is logged and the previous good copy is used. The parameterised test pairs both
// kinds of store with each way of damaging a file, reaching the stores only through the functions
// in StoreKind. The tests after it cover SaveStore alone, in states a crash can leave behind: a
// missing main file, a half-written temporary, or both copies damaged. The bound below is passed
// to both stores and sizes the padding of the oversized case.
constexpr std::size_t kBound = 4096;

// Both stores share the file handling, so each case runs against each of them through one int key.
struct StoreKind {
    std::string fileName;
    // Opens a store, writes one value and closes the store again, so two calls make two separate
    // writes of the file.
    std::function<void(const fs::path&, int)> writeCoin;
    // Gives nullopt when the key is absent, which keeps a lost value apart from a stored 0.
    std::function<std::optional<int>(const fs::path&)> readCoin;
};

const StoreKind kSaveKind{"save.json",
                          [](const fs::path& file, int coin) { SaveStore(file, kBound).Save("Coin", coin); },
                          [](const fs::path& file) -> std::optional<int> {
                              const SaveStore store(file, kBound);
                              if (!store.KeyExists("Coin")) return std::nullopt;
                              return store.Load<int>("Coin");
                          }};

const StoreKind kPrefsKind{"prefs.json",
                           [](const fs::path& file, int coin) {
                               PrefsStore store(file, kBound);
                               store.SetInt("Coin", coin);
                               // SaveStore writes within its Save call; the preferences are set
                               // first and written by this separate call.
                               store.Save();
                           },
                           [](const fs::path& file) -> std::optional<int> {
                               const PrefsStore store(file, kBound);
                               if (!store.HasKey("Coin")) return std::nullopt;
                               return store.GetInt("Coin");
                           }};

struct Damage {
    std::string name;
    // Receives the text of the intact file, so a damage can be derived from it, as by cutting it
    // in half, or can ignore it.
    std::function<std::string(const std::string& goodText)> make;
};

// The cases run from bytes that are no JSON at all to valid JSON that breaks a rule of the format.
// The garbage string is given a length because it begins with a NUL. The oversized case appends
// 4096 spaces to good text, which JSON permits, so its size is the one thing wrong with it.
const std::vector<Damage> kDamages = {
    {"GarbageBytes", [](const std::string&) { return std::string("\x00\xff\x13 not json", 13); }},
    {"TruncatedJson", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"EmptyFile", [](const std::string&) { return std::string(); }},
    {"WrongTopLevel", [](const std::string&) { return std::string("[1, 2, 3]"); }},
    {"MissingVersion", [](const std::string&) { return std::string(R"({"values":{}})"); }},
    {"ValuesNotAnObject", [](const std::string&) { return std::string(R"({"version":1,"values":[]})"); }},
    {"EntryWithoutTag", [](const std::string&) { return std::string(R"({"version":1,"values":{"Coin":3}})"); }},
    {"UnknownTypeTag",
     [](const std::string&) { return std::string(R"({"version":1,"values":{"Coin":{"type":"money","value":3}}})"); }},
    {"ValueAgainstItsTag",
     [](const std::string&) { return std::string(R"({"version":1,"values":{"Coin":{"type":"bool","value":3}}})"); }},
    {"IntOutOfRange",
     [](const std::string&) {
         // 4294967296 is 2 to the power 32, so it does not fit a 32-bit int; cutting it down to 32
         // bits would quietly give 0.
         return std::string(R"({"version":1,"values":{"Coin":{"type":"int","value":4294967296}}})");
     }},
    {"OverTheSizeBound", [](const std::string& good) { return good + std::string(kBound, ' '); }},
};

// GoogleTest finds PrintTo by argument type and uses it to show the parameter in its output; the
// structs hold functions, which have no readable form of their own.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.fileName; }
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class StoreRecoveryTest : public testing::TestWithParam<std::tuple<StoreKind, Damage>> {
protected:
    const StoreKind& Kind() const { return std::get<0>(GetParam()); }
    fs::path File() const { return folder / Kind().fileName; }
    TempFolder folder;
};

TEST_P(StoreRecoveryTest, DamagedFileIsKeptAsideAndTheLastGoodCopyUsed) {
    // Two writes are needed: the second pushes the file holding 1 into the place of the backup.
    // After the main file is damaged, 1 is therefore the right answer, and 2 is lost with it.
    Kind().writeCoin(File(), 1);
    Kind().writeCoin(File(), 2);
    const std::string damaged = std::get<1>(GetParam()).make(ReadBytes(File()));
    WriteBytes(File(), damaged);
    {
        LogCapture log;
        EXPECT_EQ(Kind().readCoin(File()), 1);
        const auto aside = NamesStartingWith(folder.Path(), Kind().fileName + ".corrupt-");
        // This has to be an ASSERT, since the next lines index the first name.
        ASSERT_EQ(aside.size(), 1u);
        // The file set aside must hold the damaged bytes unchanged, so that they can still be
        // examined or rescued.
        EXPECT_EQ(ReadBytes(folder / aside[0]), damaged);
        EXPECT_THAT(log.Text(), AllOf(HasSubstr("[error] " + File().string() + " cannot be loaded"),
                                      HasSubstr("kept it aside as " + (folder / aside[0]).string())));
    }
    Kind().writeCoin(File(), 3);
    EXPECT_EQ(Kind().readCoin(File()), 3);
    // The count is still 1, so the write and the read after the recovery found nothing more to set
    // aside.
    EXPECT_EQ(NamesStartingWith(folder.Path(), Kind().fileName + ".corrupt-").size(), 1u);
}

// GoogleTest wants unique test names made of letters, digits and underscores, so the file name
// with its dot is mapped to a word, giving names such as SaveEmptyFile and PrefsEmptyFile.
std::string CaseName(const testing::TestParamInfo<std::tuple<StoreKind, Damage>>& param) {
    const auto& [kind, damage] = param.param;
    return (kind.fileName == "save.json" ? "Save" : "Prefs") + damage.name;
}

// Combine forms every pair: 2 stores times 11 damages gives 22 tests.
INSTANTIATE_TEST_SUITE_P(BothStores, StoreRecoveryTest,
                         testing::Combine(testing::Values(kSaveKind, kPrefsKind), testing::ValuesIn(kDamages)),
                         CaseName);

class SaveStoreRecoveryTest : public testing::Test {
protected:
    fs::path File() const { return folder / "save.json"; }
    fs::path Backup() const { return folder / "save.json.bak"; }
    TempFolder folder;
};

TEST_F(SaveStoreRecoveryTest, BothCopiesDamagedGiveAnEmptyStoreAndKeepBoth) {
    WriteBytes(File(), "{\"version\":1");
    WriteBytes(Backup(), "garbage");
    LogCapture log;
    SaveStore store(File());
    EXPECT_FALSE(store.KeyExists("Coin"));
    // The two prefixes do not overlap: a name starting "save.json.bak.corrupt-" does not start
    // with "save.json.corrupt-", so each damaged copy is counted once.
    EXPECT_EQ(NamesStartingWith(folder.Path(), "save.json.corrupt-").size(), 1u);
    EXPECT_EQ(NamesStartingWith(folder.Path(), "save.json.bak.corrupt-").size(), 1u);
    EXPECT_THAT(log.Text(), HasSubstr("[error] No good copy of " + File().string()));
    // The store must stay usable after losing both copies, and its next save must produce a file
    // that loads.
    ASSERT_TRUE(store.Save("Coin", 5));
    EXPECT_EQ(SaveStore(File()).Load<int>("Coin"), 5);
}

TEST_F(SaveStoreRecoveryTest, CrashBetweenTheTwoRenamesLoadsTheBackup) {
    SaveStore(File()).Save("Coin", 1);
    // Recreates the moment when the old file has become the backup and the new one has not yet
    // taken its place.
    fs::rename(File(), Backup());
    LogCapture log;
    EXPECT_EQ(SaveStore(File()).Load<int>("Coin"), 1);
    EXPECT_THAT(log.Text(), HasSubstr("[warning] Using the last good copy " + Backup().string()));
    // The trailing dot leaves save.json itself out of the match, while a temporary or a file set
    // aside would be counted.
    EXPECT_TRUE(NamesStartingWith(folder.Path(), "save.json.").size() == 1u) << "only the backup is there";
}

TEST_F(SaveStoreRecoveryTest, HalfWrittenTemporaryFromACrashIsIgnoredAndReplaced) {
    SaveStore(File()).Save("Coin", 1);
    const auto temporary = folder / "save.json.tmp";
    // The text stops in the middle of an entry, as if the process had died while writing. The main
    // file next to it is still good.
    WriteBytes(temporary, "{\"version\":1,\"values\":{\"Coin\":{\"type\":\"int\",");
    SaveStore store(File());
    EXPECT_EQ(store.Load<int>("Coin"), 1);
    ASSERT_TRUE(store.Save("Coin", 2));
    // A completed save leaves no temporary behind, not even the stale one it found.
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(SaveStore(File()).Load<int>("Coin"), 2);
    EXPECT_TRUE(NamesStartingWith(folder.Path(), "save.json.corrupt").empty());
}

TEST_F(SaveStoreRecoveryTest, FirstRunStartsEmptyWithoutComplaint) {
    LogCapture log;
    SaveStore store(File());
    EXPECT_FALSE(store.KeyExists("DataAllModel"));
    EXPECT_THAT(log.Text(), HasSubstr("[info] No " + File().string() + " yet"));
    EXPECT_THAT(log.Text(), testing::Not(HasSubstr("[error]")));
}

TEST_F(SaveStoreRecoveryTest, RepeatedDamageKeepsEveryDamagedFile) {
    SaveStore(File()).Save("Coin", 1);
    SaveStore(File()).Save("Coin", 2);
    for (const char* damaged : {"first damage", "second damage"}) {
        // The previous pass moved its damaged file aside, so this writes a new main file. The
        // backup still holds 1 and serves both passes.
        WriteBytes(File(), damaged);
        EXPECT_EQ(SaveStore(File()).Load<int>("Coin"), 1);
    }
    const auto aside = NamesStartingWith(folder.Path(), "save.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Different contents prove that the second file set aside did not overwrite the first.
    EXPECT_NE(ReadBytes(folder / aside[0]), ReadBytes(folder / aside[1]));
}

} // namespace
