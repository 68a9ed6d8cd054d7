// The progress tree's own text: the library's text byte for byte, read back the same, anything else left to the
// library.
#include "catalogue/ProgressRecordText.h"

#include "catalogue/KeyES3Manager.h"
#include "catalogue/SaveRecordChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <limits>

#include <unistd.h>

namespace {

using mt::DataAllModel;
using mt::DataModel;
using mt::DataPartTheModel;
using mt::ProgressRecordText;
using mt::TypeModel;
using mt::TypePart;

// Goes through the record's own setter. Every call allocates a new record, so a case that edits
// its part in place can't disturb another case's tree.
std::shared_ptr<DataPartTheModel> Part(std::vector<int> ids, bool shown) {
    auto part = std::make_shared<DataPartTheModel>();
    part->SetDataPartTheModel(std::move(ids), shown);
    return part;
}

// The three flags are adjacent bools, so a swapped pair still compiles. They run locked, played,
// done here, while the written text has them as IsDone, IsLock, IsPlay.
std::shared_ptr<DataModel> Model(mt::PartRecordMap parts, bool locked, bool played, bool done) {
    auto model = std::make_shared<DataModel>();
    model->SetDataModel(std::move(parts), locked, played, done);
    return model;
}

// The name becomes the last piece of the GoogleTest test name, so it must be unique within its
// suite and hold only letters, digits and underscores.
struct TreeCase {
    const char* name;
    DataAllModel tree;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TreeCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

std::vector<TreeCase> TreeCases() {
    // The ids fall from 3000 * 7 = 21000 at the front to 1 * 7 = 7 at the back, so they run from
    // five digits down to one. A writer that sorted the list would not match.
    std::vector<int> many(3000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int>(many.size() - i) * 7;
    // Several cases sit on edges: a null model, a null part, an id that occurs twice in a list,
    // and the pairs 9 and 10, 99 and 100 and so on, where the number of digits grows by one.
    // INT_MAX is the largest id the list's int can hold.
    return {
        {"Empty", {}},
        {"OneFreshModel", {{{TypeModel::Heart, Model({}, true, false, false)}}}},
        {"KeysInTextOrder", // models 2 and 10 and slots 1 and 11: the library writes "10" before "2"
         {{{TypeModel(2),
            Model({{TypePart(1), Part({0, 5}, true)}, {TypePart(11), Part({}, false)}}, false, true, false)},
           {TypeModel(10), Model({{TypePart::Part_1, Part({9}, true)}}, false, true, true)}}}},
        {"SlotsSharingAKey", // Part_24 and None are both stored as 23: the later one stays
         {{{TypeModel::Heart, Model({{TypePart::Part_24, Part({1}, true)}, {TypePart::None, Part({2, 3}, false)}},
                                    false, true, false)}}}},
        {"RecordsLeftEmpty",
         {{{TypeModel::Heart, nullptr}, {TypeModel(3), Model({{TypePart::Part_2, nullptr}}, true, false, false)}}}},
        {"ExtremeIds",
         {{{TypeModel::Heart,
            Model({{TypePart::Part_1, Part({0, std::numeric_limits<int>::max(), 0}, true)}}, false, true, false)}}}},
        {"ALongPart", {{{TypeModel::Heart, Model({{TypePart::Part_1, Part(many, true)}}, false, true, false)}}}},
        {"IdsOfEveryLength",
         {{{TypeModel::Heart,
            Model(
                {{TypePart::Part_1, Part({0,        9,         10,        99,         100,
                                          999,      1000,      9999,      10000,      99999,
                                          100000,   999999,    1000000,   9999999,    10000000,
                                          99999999, 100000000, 999999999, 1000000000, std::numeric_limits<int>::max()},
                                         true)}},
                false, true, false)}}}},
    };
}

class ProgressRecordTextTest : public testing::TestWithParam<TreeCase> {};

// Checks three things in turn: the text equals the library's, the reader accepts it, and writing
// the tree that was read gives the same text again. Trees are compared as JSON because their maps
// hold shared pointers, whose own comparison looks at addresses and not at the records.
TEST_P(ProgressRecordTextTest, WritesTheLibrarysTextAndReadsItBackTheSame) {
    const DataAllModel& tree = GetParam().tree;
    const std::string text = ProgressRecordText::Write(tree);
    EXPECT_EQ(text, nlohmann::json(tree).dump()) << "either side reads what the other wrote";
    const auto read = ProgressRecordText::Read(text);
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(read.has_value());
    // The yardstick is what the library makes of the same text, not the input tree. In
    // SlotsSharingAKey the input has two slots for the one key 23, and only one of them can come
    // back.
    EXPECT_EQ(nlohmann::json(*read), nlohmann::json::parse(text).get<DataAllModel>())
        << "the library reads the same tree";
    EXPECT_EQ(ProgressRecordText::Write(*read), text);
}

INSTANTIATE_TEST_SUITE_P(Trees, ProgressRecordTextTest, testing::ValuesIn(TreeCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// There is no reading back here, because the reader declines negative ids while the writer still
// has to render them. INT_MIN is the hard one: its magnitude, 2147483648, is one more than an int
// can hold, so it can't simply be negated and written as digits.
TEST(ProgressRecordTextWriteTest, WritesIdsNoPartCanHoldAsTheLibraryDoes) {
    const DataAllModel tree{
        {{TypeModel::Heart,
          Model({{TypePart::Part_1, Part({-1, std::numeric_limits<int>::min(), -100000000, 7}, true)}}, false, true,
                false)}}};
    EXPECT_EQ(ProgressRecordText::Write(tree), nlohmann::json(tree).dump());
}

// A save writes again only the parts that changed: every kind of change to the tree, made the
// way the game makes it or straight on the fields, must still reach the file.
struct TreeChange {
    const char* name;
    // Edits the tree in place after it has been saved. The edit has to alter the written text,
    // since the test also expects the file to differ from the first save.
    std::function<void(DataAllModel&)> change;
};

void PrintTo(const TreeChange& c, std::ostream* out) { *out << c.name; }

// Looks up with at(), so a tree without this model or slot throws instead of quietly gaining an
// empty record. The reference points into the shared record and is good only while that record is
// alive.
DataPartTheModel& HeartPart(DataAllModel& tree) {
    return *tree.DataAll.at(TypeModel::Heart)->DataPartTheModel.at(TypePart::Part_1);
}

// The edits start from the tree built in ReachesTheFile: Heart has Part_1 with ids 3, 1, 2, 7 and
// Part_2 with 0, 11, both shown; model 3 is locked and unplayed, with an empty, hidden Part_2. A
// new entry must really change that tree.
const std::vector<TreeChange> kTreeChanges = {
    {"IdAdded", [](DataAllModel& tree) { HeartPart(tree).AddId(9); }},
    {"IdAddedToTheList", [](DataAllModel& tree) { HeartPart(tree).listIdMarblesFillColor.push_back(8); }},
    {"IdReplacedInPlace", [](DataAllModel& tree) { HeartPart(tree).listIdMarblesFillColor.back() = 6; }},
    {"IdsReordered",
     [](DataAllModel& tree) {
         // 3, 1, 2, 7 becomes 1, 3, 2, 7: the count, the sum and the set of ids stay the same, so
         // only a comparison that respects order notices.
         std::swap(HeartPart(tree).listIdMarblesFillColor[0], HeartPart(tree).listIdMarblesFillColor[1]);
     }},
    {"IdsCleared", [](DataAllModel& tree) { HeartPart(tree).listIdMarblesFillColor.clear(); }},
    {"ListReplaced",
     [](DataAllModel& tree) {
         // The part stays shown, so the ids are the only difference.
         HeartPart(tree).SetDataPartTheModel({5, 4, 3}, true);
     }},
    {"PartShown",
     [](DataAllModel& tree) { tree.DataAll.at(TypeModel(3))->DataPartTheModel.at(TypePart::Part_2)->IsShow = true; }},
    {"PartHidden", [](DataAllModel& tree) { HeartPart(tree).IsShow = false; }},
    {"ModelDone", [](DataAllModel& tree) { tree.DataAll.at(TypeModel::Heart)->IsDone = true; }},
    {"ModelUnlocked", [](DataAllModel& tree) { tree.DataAll.at(TypeModel(3))->IsLock = false; }},
    {"ModelPlayed", [](DataAllModel& tree) { tree.DataAll.at(TypeModel(3))->IsPlay = true; }},
    {"ModelAdded",
     [](DataAllModel& tree) {
         tree.DataAll[TypeModel(2)] = Model({{TypePart::Part_1, Part({1, 2}, true)}}, false, true, false);
     }},
    {"ModelRemoved", [](DataAllModel& tree) { tree.DataAll.erase(TypeModel::Heart); }},
    {"PartAdded",
     [](DataAllModel& tree) {
         tree.DataAll.at(TypeModel::Heart)->DataPartTheModel[TypePart::Part_3] = Part({0}, true);
     }},
    {"PartRemoved",
     [](DataAllModel& tree) { tree.DataAll.at(TypeModel::Heart)->DataPartTheModel.erase(TypePart::Part_2); }},
    {"PartsSwapped",
     [](DataAllModel& tree) {
         // Has to be a reference: with a copy of the map the swap would leave the tree as it was.
         auto& parts = tree.DataAll.at(TypeModel::Heart)->DataPartTheModel;
         // Swaps the pointers, not the contents. Neither record changes, only the slot each one
         // stands in, so text kept for a slot would be out of date although both records are
         // untouched.
         std::swap(parts.at(TypePart::Part_1), parts.at(TypePart::Part_2));
     }},
};

class ProgressRecordTextChangeTest : public testing::TestWithParam<TreeChange> {};

TEST_P(ProgressRecordTextChangeTest, ReachesTheFile) {
    // The process id keeps test processes running at the same time out of each other's folder.
    // Cases within one process share the name, which is why the folder is cleared first.
    const auto folder = std::filesystem::temp_directory_path() / ("mt-progress-change-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string key = mt::KeyES3Manager::KeyDataAllModel;
    DataAllModel tree{{{TypeModel::Heart,
                        Model({{TypePart::Part_1, Part({3, 1, 2, 7}, true)}, {TypePart::Part_2, Part({0, 11}, true)}},
                              false, true, false)},
                       {TypeModel(3), Model({{TypePart::Part_2, Part({}, false)}}, true, false, false)}}};
    const std::string before = ProgressRecordText::Write(tree);
    {
        // The inner scope destroys this store before the file is opened again below.
        engine::SaveStore store(folder / "save.json", engine::SaveStore::kDefaultMaxFileBytes,
                                mt::SaveRecordChecks::All());
        ASSERT_TRUE(ProgressRecordText::Save(store, key, tree, false));
        // The second save has nothing new to write. It puts the saver in the state under test,
        // with texts kept from an earlier save, and the next line checks that the stored text is
        // still right.
        ASSERT_TRUE(ProgressRecordText::Save(store, key, tree, false)) << "an unchanged tree, from the kept texts";
        ASSERT_EQ(store.LoadRecordText(key), before);
        GetParam().change(tree);
        ASSERT_TRUE(ProgressRecordText::Save(store, key, tree, false));
    }
    // A new store has to take the record from the file, so a change that got no further than the
    // first store's memory would show up here.
    const engine::SaveStore reopened(folder / "save.json", engine::SaveStore::kDefaultMaxFileBytes,
                                     mt::SaveRecordChecks::All());
    // Guards the table itself: an edit without effect would pass the comparisons below without
    // testing anything.
    EXPECT_NE(reopened.LoadRecordText(key), before);
    // The expected text comes from the library encoding the whole changed tree, so no kept text
    // can have a part in it.
    EXPECT_EQ(reopened.LoadRecordText(key), nlohmann::json(tree).dump());
    EXPECT_EQ(nlohmann::json(ProgressRecordText::Load(reopened, key)), nlohmann::json(tree));
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Changes, ProgressRecordTextChangeTest, testing::ValuesIn(kTreeChanges),
                         [](const auto& param) { return std::string(param.param.name); });

// Valid JSON that is not in the written layout, or holds what the tree forgives only with a
// warning: declined here, so the library's reader (which says what it drops) takes it.
TEST(ProgressRecordTextReadTest, DeclinesAnythingButTheWrittenLayout) {
    const std::string part = R"({"IsShow":true,"listIdMarblesFillColor":[1,2]})";
    auto tree = [&](const std::string& models) { return R"({"DataAll":{)" + models + "}}"; };
    // The default flags are in the written order. With no parts, model("") gives
    // {"DataPartTheModel":{},"IsDone":false,"IsLock":false,"IsPlay":true}, and the cases replace
    // one piece at a time.
    auto model = [&](const std::string& parts,
                     const std::string& flags = R"("IsDone":false,"IsLock":false,"IsPlay":true)") {
        return R"({"DataPartTheModel":{)" + parts + "}," + flags + "}";
    };
    // The control for the list below: the same helpers do build text the reader accepts, so a
    // declined case fails for its one deviation and not for a slip in the helpers.
    ASSERT_TRUE(ProgressRecordText::Read(tree("\"0\":" + model("\"0\":" + part))).has_value()) << "the written layout";
    // 2147483648 is INT_MAX + 1, the first id that is too large. The text cut to 40 characters
    // ends right after the slot key "0", before its colon.
    const std::vector<std::pair<const char*, std::string>> declined = {
        {"spaces", "{ \"DataAll\":{}}"},
        {"a line break at the end", tree("") + "\n"},
        {"an unknown model", tree("\"9999\":" + model(""))},
        {"a model key with a leading zero", tree("\"01\":" + model(""))},
        {"a negative slot", tree("\"0\":" + model("\"-1\":" + part))},
        {"a negative id", tree("\"0\":" + model(R"("0":{"IsShow":true,"listIdMarblesFillColor":[-1]})"))},
        {"an id past INT_MAX", tree("\"0\":" + model(R"("0":{"IsShow":true,"listIdMarblesFillColor":[2147483648]})"))},
        {"an id written as a float", tree("\"0\":" + model(R"("0":{"IsShow":true,"listIdMarblesFillColor":[1.0]})"))},
        {"flags in another order", tree("\"0\":" + model("", R"("IsLock":false,"IsDone":false,"IsPlay":true)"))},
        {"a flag missing", tree("\"0\":" + model("", R"("IsDone":false,"IsLock":false)"))},
        {"a flag of another type", tree("\"0\":" + model("", R"("IsDone":0,"IsLock":false,"IsPlay":true)"))},
        {"an extra field", R"({"DataAll":{},"Extra":1})"},
        {"a list", "[]"},
        {"cut short", tree("\"0\":" + model("\"0\":" + part)).substr(0, 40)},
    };
    for (const auto& [name, text] : declined) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ProgressRecordText::Read(text).has_value());
    }
}

// The game's save and load of the tree go through the store; a tree saved by the library's
// encoder loads through the text reader and the other way round.
TEST(ProgressRecordTextStoreTest, EitherWriterIsReadByEitherReader) {
    const auto folder = std::filesystem::temp_directory_path() / ("mt-progress-text-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const DataAllModel tree{{{TypeModel::Heart, Model({{TypePart::Part_1, Part({4, 2}, true)}}, false, true, false)}}};
    {
        // Both writers put the same tree into one file under different keys, and each key is then
        // loaded by the other side's reader.
        engine::SaveStore store(folder / "save.json");
        ASSERT_TRUE(store.Save("Library", tree));
        ASSERT_TRUE(ProgressRecordText::Save(store, "Text", tree, false));
    }
    const engine::SaveStore store(folder / "save.json");
    EXPECT_EQ(nlohmann::json(ProgressRecordText::Load(store, "Library")), nlohmann::json(tree));
    EXPECT_EQ(nlohmann::json(store.Load<DataAllModel>("Text")), nlohmann::json(tree));
    // A key that was not saved must throw, so a caller can tell it from a stored tree that is
    // empty.
    EXPECT_THROW((void)ProgressRecordText::Load(store, "None"), engine::MissingKeyError);
    std::filesystem::remove_all(folder);
}

// Opening the store reads the tree once for its check, and the first load takes that tree; the
// game changes what it loaded, which no later load may see.
TEST(ProgressRecordTextStoreTest, EachLoadGivesTheStoredTreeOfItsOwn) {
    const auto folder = std::filesystem::temp_directory_path() / ("mt-progress-kept-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const DataAllModel tree{{{TypeModel::Heart, Model({{TypePart::Part_1, Part({4, 2}, true)}}, false, true, false)}}};
    {
        engine::SaveStore store(folder / "save.json");
        ASSERT_TRUE(ProgressRecordText::Save(store, mt::KeyES3Manager::KeyDataAllModel, tree, false));
    }
    // Opened with the record checks, unlike the store that wrote the file, because it is the check
    // that reads the tree ahead of the first load.
    const engine::SaveStore store(folder / "save.json", engine::SaveStore::kDefaultMaxFileBytes,
                                  mt::SaveRecordChecks::All());
    DataAllModel first = ProgressRecordText::Load(store, mt::KeyES3Manager::KeyDataAllModel);
    EXPECT_EQ(nlohmann::json(first), nlohmann::json(tree));
    // Edits a record behind its shared pointer. Copying only the maps would leave both trees
    // pointing at the same records, and this id would then turn up in the next load.
    first.DataAll.at(TypeModel::Heart)->DataPartTheModel.at(TypePart::Part_1)->AddId(7);
    first.DataAll.at(TypeModel::Heart)->IsDone = true;
    EXPECT_EQ(nlohmann::json(ProgressRecordText::Load(store, mt::KeyES3Manager::KeyDataAllModel)),
              nlohmann::json(tree));
    std::filesystem::remove_all(folder);
}

} // namespace
