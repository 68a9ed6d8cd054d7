// Damaged, unreadable or hostile save and preference files, each met by the real game on its start.
#include "game/scenes/SceneFixture.h"

#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/DataAllModel.h"
#include "core/GamePlayController.h"
#include "core/PartTheModel.h"
#include "engine/ui/Button.h"
#include "platform/OsBridge.h"
#include "scenes/GameScene.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

using mt::TypeModel;
using mt::TypePart;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace mttest {
namespace {

// Damages a save or preference file between two runs of the game and checks that the progress
// survives. Small helpers alter a good file's text, and a table pairs each kind of damage with the
// fate of the file and the words expected in the log. The parameterised test seeds, shuts down,
// damages, launches, saves and launches once more, so it sees both the first meeting with the bad
// file and what the saves after it left behind. The tests at the end cover faults in one key or
// one write.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old contents; the temporary stream closes at the end of the statement, so the bytes
// are in the file on return.
void WriteAll(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Nested(3) is [[[]]], valid JSON at whatever depth, so only a depth limit can object to it.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The store files open with {"version":1,"values":{ and then their entries: one more goes first.
std::string WithEntry(const std::string& good, const std::string& entry) {
    // Works on the text because a number such as 1e309 would not get through a JSON parser. The
    // comma after the new entry needs at least one entry behind it.
    const std::string head = "\"values\":{";
    std::string text = good;
    text.insert(text.find(head) + head.size(), entry + ",");
    return text;
}

// The progress record's text in a save file, swapped for another.
std::string WithProgress(const std::string& good, const std::string& record) {
    // Here the new record is valid JSON, so the document can be parsed, changed in one place and
    // written out again.
    nlohmann::json document = nlohmann::json::parse(good);
    document["values"]["DataAllModel"]["value"] = nlohmann::json::parse(record);
    return document.dump();
}

std::string RenameKey(const std::string& good, const std::string& from, const std::string& to) {
    std::string text = good;
    // Only the first match is renamed, and the 2 counts its quotes. Matching with the quotes keeps
    // "DataAll" from hitting "DataAllModel".
    text.replace(text.find("\"" + from + "\""), from.size() + 2, "\"" + to + "\"");
    return text;
}

// Keeps the toasts in a list so that a test can count them and read their text.
class RecordingOsBridge : public platform::OsBridge {
public:
    void OpenWifiSettings() override {}
    void ShowToast(const std::string& message) override { toasts.push_back(message); }
    std::vector<std::string> toasts;
};

// Reads as another user for its lifetime when run as root, so file permissions count.
class AsNobody {
public:
    // Root may read a file whatever its permission bits say, so the unreadable cases need another
    // user. Only the effective id changes, which lets the destructor switch back; for an ordinary
    // user nothing is switched.
    AsNobody() : switched_(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
    ~AsNobody() {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    // A copy would switch back to root at its own end, while the first object was still in use.
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool switched_;
};

// SetAside: the bad file is kept under a new name containing ".corrupt-" and a good copy takes
// over. LeftAlone: the file stays where it is and is not written to.
enum class FileFate { SetAside, LeftAlone };

struct DamageCase {
    const char* name;
    const char* file;                                 // in the data folder
    std::function<void(const fs::path& file)> damage; // applied between two runs
    FileFate fate;
    const char* fault; // what the log says is wrong
};

// GoogleTest finds this by its name and prints the case's name instead of the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

const std::vector<DamageCase> kCases = {
    {"SaveNumberOutOfRange", "save.json",
     [](const fs::path& f) { WriteAll(f, WithEntry(ReadAll(f), R"("X":{"type":"float","value":1e309})")); },
     FileFate::SetAside, "number overflow"},
    {"SaveDeepNesting", "save.json",
     [](const fs::path& f) {
         WriteAll(f, WithEntry(ReadAll(f), R"("X":{"type":"record","value":)" + Nested(100000) + "}"));
     },
     FileFate::SetAside, "nested deeper than 64 levels"},
    {"SaveDeepValueUnderAWrongTag", "save.json",
     [](const fs::path& f) {
         // The tag does not match the value either, but the depth is the fault the log must name.
         WriteAll(f, WithEntry(ReadAll(f), R"("X":{"type":"bool","value":)" + Nested(100000) + "}"));
     },
     FileFate::SetAside, "nested deeper than 64 levels"},
    {"SaveLongValueUnderAWrongTag", "save.json",
     [](const fs::path& f) {
         // Shallow but long: the message must give the kind and the count of entries, not print
         // 100000 numbers.
         WriteAll(f, WithEntry(ReadAll(f), R"("X":{"type":"bool","value":)" +
                                               nlohmann::json(std::vector<int>(100000, 7)).dump() + "}"));
     },
     FileFate::SetAside, "is tagged bool but holds an array of 100000 entries"},
    {"SaveProgressMapRenamed", "save.json",
     [](const fs::path& f) { WriteAll(f, RenameKey(ReadAll(f), "DataAll", "DataAlX")); }, FileFate::SetAside,
     "the progress record has no DataAll map"},
    {"SaveProgressAsAList", "save.json", [](const fs::path& f) { WriteAll(f, WithProgress(ReadAll(f), "[]")); },
     FileFate::SetAside, "the progress record is an array of 0 entries, not an object"},
    {"SavePartMapRenamed", "save.json",
     [](const fs::path& f) { WriteAll(f, RenameKey(ReadAll(f), "DataPartTheModel", "DataPartTheModeX")); },
     FileFate::SetAside, "has no DataPartTheModel map"},
    {"SaveProgressOfAnotherType", "save.json",
     [](const fs::path& f) {
         std::string text = ReadAll(f);
         nlohmann::json document = nlohmann::json::parse(text);
         // The entry is well formed and its tag fits its value; it is wrong only because progress
         // has to be a record.
         document["values"]["DataAllModel"] = {{"type", "int"}, {"value", 3}};
         WriteAll(f, document.dump());
     },
     FileFate::SetAside, "entry \"DataAllModel\" is a int, not a record"},
    {"SaveUnreadable", "save.json", [](const fs::path& f) { fs::permissions(f, fs::perms::none); }, FileFate::LeftAlone,
     "Permission denied"},
    {"PrefsNumberOutOfRange", "prefs.json",
     [](const fs::path& f) { WriteAll(f, WithEntry(ReadAll(f), R"("X":{"type":"int","value":1e309})")); },
     FileFate::SetAside, "number overflow"},
    {"PrefsDeepNesting", "prefs.json",
     [](const fs::path& f) {
         WriteAll(f, WithEntry(ReadAll(f), R"("X":{"type":"string","value":)" + Nested(100000) + "}"));
     },
     FileFate::SetAside, "nested deeper than 64 levels"},
    {"PrefsUnreadable", "prefs.json", [](const fs::path& f) { fs::permissions(f, fs::perms::none); },
     FileFate::LeftAlone, "Permission denied"},
};

// SceneFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class DamagedSaveTest : public SceneFixture, public testing::WithParamInterface<DamageCase> {
protected:
    // Progress in the file and in its last good copy, and a run counter in both preference copies.
    void SeedBothCopies() {
        Seed(TypeModel::Heart,
             {{TypePart::Part_1, {{0, 1, 2}, true}}, {TypePart::Part_2, {{}, false}}, {TypePart::Part_3, {{}, false}}});
        Menu().SaveDataUser();
        // Two saves with different numbers leave 42 in the file and 41 in the copy behind it,
        // which is why the test accepts 41 or more.
        for (int count : {41, 42}) {
            prefs->SetInt("CountOpenGame", count);
            prefs->Save();
        }
        // The game must be down before the file is damaged, or a later save could replace the
        // damage.
        Shutdown();
    }

    // A missing record or slot gives an empty list, so lost progress shows up as a failed
    // comparison and not as an exception.
    std::vector<int> Ids(TypePart slot) const {
        const auto record = Record(TypeModel::Heart);
        if (!record || !record->DataPartTheModel.count(slot)) return {};
        return record->DataPartTheModel.at(slot)->listIdMarblesFillColor;
    }

    std::vector<std::string> Aside(const std::string& file) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(file + ".corrupt-"))
                names.push_back(entry.path().string());
        return names;
    }
};

TEST_P(DamagedSaveTest, TheGameStartsOnTheGoodCopyOrLeavesTheFileAloneAndLosesNoProgress) {
    const DamageCase& c = GetParam();
    SeedBothCopies();
    const fs::path file = dir / c.file;
    c.damage(file);
    const std::string damaged = ReadAll(file);
    if (c.fate == FileFate::LeftAlone) {
        // Lasts for the launch only. Root's rights are back before the saves below, so what keeps
        // the file untouched then is the game's own choice.
        const AsNobody reader;
        Launch();
    } else {
        Launch();
    }
    ASSERT_NE(mt::GameScene::Current(), nullptr);
    EXPECT_EQ(Menu().ListPrefabItemModels.size(), Menu().Data->AssetModels.size()) << "the tiles are built";
    EXPECT_EQ(Ids(TypePart::Part_1), (std::vector<int>{0, 1, 2})) << "the progress of the good copy";
    EXPECT_GE(prefs->GetInt("CountOpenGame"), 41) << "the preferences of the good copy";
    EXPECT_EQ(LogCount(file.string()) > 0 && LogCount(c.fault) > 0, true)
        << "the log names " << file << " and says: " << c.fault;

    // Saving after the bad start is the real trial: a file set aside must get a working successor,
    // and one left alone must not be overwritten.
    Menu().SaveDataUser();
    prefs->Save();
    Shutdown();
    if (c.fate == FileFate::SetAside) {
        const auto aside = Aside(c.file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), damaged) << "kept as it was for a human to look at";
    } else {
        EXPECT_TRUE(Aside(c.file).empty());
        // The permissions come back before the comparison and the last launch, which both have to
        // read the file.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadAll(file), damaged) << "nothing was written over it";
    }
    Launch();
    EXPECT_EQ(Ids(TypePart::Part_1), (std::vector<int>{0, 1, 2})) << "and the next run still has it";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveTest, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

class SaveFaultsTest : public SceneFixture {};

TEST_F(SaveFaultsTest, AFlagOfAnotherTypeEndsOnlyItsReadAndTheNextWriteRepairsIt) {
    // The game reads this key as a bool, so the stored int makes that one read fail while the rest
    // of the file stays good.
    save->Save<int>(mt::KeyES3Manager::KeyTut, 3);
    Launch();
    Open(TypeModel::Heart);
    ASSERT_TRUE(Play().GetGameObject().ActiveInHierarchy()) << "the tap opened the model";
    Frames(10);
    ASSERT_NE(Play().ChosenPart(), nullptr) << "a part is chosen to colour";
    const int logged = LogCount("Key \"KeyTut\" in save.json is stored as int, not as bool");
    EXPECT_GT(logged, 0);
    Frames(60);
    // After 60 more frames the count is unchanged, so the failing read is not repeated frame by
    // frame.
    EXPECT_EQ(LogCount("Key \"KeyTut\" in save.json is stored as int"), logged) << "logged, never in a loop";
    save->Save(mt::KeyES3Manager::KeyTut, true);
    Launch();
    EXPECT_TRUE(save->Load<bool>(mt::KeyES3Manager::KeyTut));
}

TEST_F(SaveFaultsTest, ALinkPlantedAtTheTemporaryFileIsNeverFollowed) {
    // Lies beside the data folder. A save that opened the temporary name through the link would
    // overwrite this text.
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    WriteAll(outside, "not the game's");
    for (const char* name : {"save.json.tmp", "prefs.json.tmp"})
        fs::create_symlink(outside, dir / name);
    Menu().SaveDataUser();
    prefs->SetInt("Probe", 5);
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(ReadAll(outside), "not the game's");
    fs::remove(outside);
    Launch();
    // Both saves must have worked in spite of the links, so the values are read back after a new
    // start.
    EXPECT_TRUE(save->KeyExists(mt::KeyES3Manager::KeyDataAllModel));
    EXPECT_EQ(prefs->GetInt("Probe"), 5);
}

TEST_F(SaveFaultsTest, AFailedSaveIsShownOnceAndRetriedAtTheNextSavePoint) {
    RecordingOsBridge os;
    platform::OsBridge::SetCurrent(&os);
    fs::create_directory(dir / "save.json.tmp"); // no write can take its place, as on a full disk
    Open(TypeModel::Heart);
    Menu().AddIdColorMaskFill(TypeModel::Heart, TypePart::Part_1, 4);
    // Both calls fail on the blocked name, yet only the first may raise a toast.
    Menu().SaveDataUser();
    Menu().SaveDataUser();
    ASSERT_EQ(os.toasts.size(), 1u);
    EXPECT_THAT(os.toasts[0], HasSubstr("Progress could not be saved: cannot remove"));
    // The directory is empty, so it can be removed; the same save call then has a free name to
    // write to.
    fs::remove(dir / "save.json.tmp");
    Menu().SaveDataUser();
    // The bridge lives on this test's stack, so it is unregistered before it goes out of scope.
    platform::OsBridge::SetCurrent(nullptr);
    Launch();
    // Id 4 was added before the failed saves, so finding it now shows that it stayed in memory
    // until the retry wrote it.
    EXPECT_EQ(Record(TypeModel::Heart)->DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor,
              (std::vector<int>{4}));
}

} // namespace
} // namespace mttest
