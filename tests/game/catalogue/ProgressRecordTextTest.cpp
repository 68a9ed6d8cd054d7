// The progress tree's own text: the library's text byte for byte, read back the same, anything else left to the
// library.
#include "catalogue/ProgressRecordText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>

#include <unistd.h>

namespace {

using mt::DataAllModel;
using mt::DataModel;
using mt::DataPartTheModel;
using mt::ProgressRecordText;
using mt::TypeModel;
using mt::TypePart;

// Compares ProgressRecordText with the JSON library in both directions. Part and Model build small
// progress trees, and each tree is written, matched against the library's dump, read back and
// written again. A second test starts from one accepted text and bends it in a single way at a
// time, expecting Read to return nothing. The last test goes through a SaveStore on disk, where
// each of two entries is written by one side and loaded by the other.
std::shared_ptr<DataPartTheModel> Part(std::vector<int> ids, bool shown) {
    auto part = std::make_shared<DataPartTheModel>();
    part->SetDataPartTheModel(std::move(ids), shown);
    return part;
}

// The flags are passed as locked, played, done, while the text stores them as IsDone, IsLock,
// IsPlay; mixing up the two orders still compiles, as all three are bool.
std::shared_ptr<DataModel> Model(mt::PartRecordMap parts, bool locked, bool played, bool done) {
    auto model = std::make_shared<DataModel>();
    model->SetDataModel(std::move(parts), locked, played, done);
    return model;
}

struct TreeCase {
    const char* name;
    DataAllModel tree;
};

// GoogleTest finds this by argument type and prints the case's name on a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

std::vector<TreeCase> TreeCases() {
    // Falling multiples of 7, from 21000 down to 7, so a long list has numbers of one to five
    // digits and a reader or writer that sorted the ids would be noticed.
    std::vector<int> many(3000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int>(many.size() - i) * 7;
    // Each tree aims at one spot where the two writers could drift apart: key order, two slots
    // under one key, null records for a model or a slot, the smallest and largest id with a
    // repeat, and a long list.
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
    };
}

class ProgressRecordTextTest : public testing::TestWithParam<TreeCase> {};

TEST_P(ProgressRecordTextTest, WritesTheLibrarysTextAndReadsItBackTheSame) {
    const DataAllModel& tree = GetParam().tree;
    const std::string text = ProgressRecordText::Write(tree);
    EXPECT_EQ(text, nlohmann::json(tree).dump()) << "either side reads what the other wrote";
    const auto read = ProgressRecordText::Read(text);
    ASSERT_TRUE(read.has_value());
    // The comparison is with what the library reads from the text, not with the original tree,
    // because writing can lose something: of two slots stored under 23 only one survives.
    EXPECT_EQ(nlohmann::json(*read), nlohmann::json::parse(text).get<DataAllModel>())
        << "the library reads the same tree";
    // Writing the tree just read must give the same bytes, so repeated loads and saves do not
    // change the stored text.
    EXPECT_EQ(ProgressRecordText::Write(*read), text);
}

INSTANTIATE_TEST_SUITE_P(Trees, ProgressRecordTextTest, testing::ValuesIn(TreeCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Valid JSON that is not in the written layout, or holds what the tree forgives only with a
// warning: declined here, so the library's reader (which says what it drops) takes it.
TEST(ProgressRecordTextReadTest, DeclinesAnythingButTheWrittenLayout) {
    const std::string part = R"({"IsShow":true,"listIdMarblesFillColor":[1,2]})";
    // These two helpers wrap the given pieces in exactly the written layout, without spaces, so
    // each case below differs from an accepted text only in the piece it passes in.
    auto tree = [&](const std::string& models) { return R"({"DataAll":{)" + models + "}}"; };
    auto model = [&](const std::string& parts,
                     const std::string& flags = R"("IsDone":false,"IsLock":false,"IsPlay":true)") {
        return R"({"DataPartTheModel":{)" + parts + "}," + flags + "}";
    };
    // Proves the helpers themselves give an accepted text; otherwise a slip in them would make
    // every case below pass for the wrong reason.
    ASSERT_TRUE(ProgressRecordText::Read(tree("\"0\":" + model("\"0\":" + part))).has_value()) << "the written layout";
    // Some entries sit right at a limit: 2147483648 is INT_MAX + 1, and the line break is
    // whitespace that JSON allows but the written text does not contain.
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
    // The process number keeps test runs going on at the same time apart, and the removal clears
    // what an earlier process with the same number may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("mt-progress-text-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const DataAllModel tree{{{TypeModel::Heart, Model({{TypePart::Part_1, Part({4, 2}, true)}}, false, true, false)}}};
    {
        // The writing store ends with this block, so the one opened below has to take both entries
        // from the file.
        engine::SaveStore store(folder / "save.json");
        ASSERT_TRUE(store.Save("Library", tree));
        ASSERT_TRUE(ProgressRecordText::Save(store, "Text", tree, false));
    }
    const engine::SaveStore store(folder / "save.json");
    // The trees hold their records through shared pointers, so they are compared as JSON, by
    // content and not by address.
    EXPECT_EQ(nlohmann::json(ProgressRecordText::Load(store, "Library")), nlohmann::json(tree));
    EXPECT_EQ(nlohmann::json(store.Load<DataAllModel>("Text")), nlohmann::json(tree));
    // An absent key is an error the caller has to handle, not an empty tree.
    EXPECT_THROW((void)ProgressRecordText::Load(store, "None"), engine::MissingKeyError);
    std::filesystem::remove_all(folder);
}

} // namespace
