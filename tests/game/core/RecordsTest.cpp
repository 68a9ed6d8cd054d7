// The progress records' stored form: integer keys, forgiving reads, and the id membership helper.
#include "core/DataAllModel.h"
#include "core/RecordJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using mt::DataAllModel;
using mt::DataModel;
using mt::DataPartTheModel;
using mt::TypeModel;
using mt::TypePart;

namespace {

// Pins down how the progress tree is written to JSON and read back, with models and their parts
// keyed by the integer values of their enums. A round trip covers a good tree, a table of cases
// covers entries that are dropped while the rest is kept, and a list of broken shapes covers
// damage that must throw RecordShapeError. The last test leaves JSON aside and works on one part's
// id list, where AddId and ContainsId have to agree with the public vector even after it is
// assigned directly.
TEST(RecordsTest, TreeRoundTripsWithEnumKeysStoredByIntegerValue) {
    DataAllModel tree;
    auto model = std::make_shared<DataModel>();
    model->SetDataModel({}, true, true, false);
    auto part = std::make_shared<DataPartTheModel>();
    // The ids are not in ascending order, so a form that sorted them would fail the comparison
    // after the round trip.
    part->SetDataPartTheModel({4, 1, 7}, true);
    model->DataPartTheModel[TypePart::Part_24] = part;
    model->DataPartTheModel[TypePart::Part_1] = std::make_shared<DataPartTheModel>();
    tree.DataAll[TypeModel::Train] = model;

    const nlohmann::json stored = tree;
    EXPECT_TRUE(stored.at("DataAll").contains("7"));
    EXPECT_TRUE(stored.at("DataAll").at("7").at("DataPartTheModel").contains("23")) << "Part_24 and None are 23";

    const auto back = stored.get<DataAllModel>();
    const auto train = back.Find(TypeModel::Train);
    ASSERT_TRUE(train);
    EXPECT_TRUE(train->IsLock);
    EXPECT_TRUE(train->IsPlay);
    EXPECT_FALSE(train->IsDone);
    // None and Part_24 share the value 23 and so are one map key: the record stored under Part_24
    // is found under either name.
    ASSERT_EQ(train->DataPartTheModel.count(TypePart::None), 1u);
    EXPECT_EQ(train->DataPartTheModel.at(TypePart::None)->listIdMarblesFillColor, (std::vector<int>{4, 1, 7}));
    EXPECT_TRUE(train->DataPartTheModel.at(TypePart::Part_24)->IsShow);
}

// A row's JSON must keep model 13 and its slot 0, since the test looks both up before it compares
// the ids.
struct BadRecordCase {
    const char* name;
    const char* json;
    std::size_t models;   // models kept
    std::size_t parts;    // parts kept in model 13
    std::vector<int> ids; // ids kept in its slot 0
};

class RecordsReadTest : public ::testing::TestWithParam<BadRecordCase> {};

TEST_P(RecordsReadTest, DropsWhatIsUnknownAndKeepsTheRest) {
    // The read has to succeed here: an exception from one bad entry would fail the case.
    const auto tree = nlohmann::json::parse(GetParam().json).get<DataAllModel>();
    EXPECT_EQ(tree.DataAll.size(), GetParam().models);
    const auto heart = tree.Find(TypeModel::Heart);
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->DataPartTheModel.size(), GetParam().parts);
    const auto first = heart->DataPartTheModel.find(TypePart::Part_1);
    ASSERT_NE(first, heart->DataPartTheModel.end());
    EXPECT_EQ(first->second->listIdMarblesFillColor, GetParam().ids);
}

// In the first row 16, 99 and the name "Heart" are no known model keys, so only 13 remains. In the
// last row the flags are not booleans, yet the part survives, and of 3, -2, "a", 1.5 and 4 only
// the non-negative integers 3 and 4 are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsReadTest,
    ::testing::Values(BadRecordCase{"UnknownModels",
                                    R"({"DataAll": {"13": {"DataPartTheModel": {"0": {"listIdMarblesFillColor": [1]}}},
                                      "16": {}, "99": {}, "Heart": {}}})",
                                    1,
                                    1,
                                    {1}},
                      BadRecordCase{"UnknownSlots",
                                    R"({"DataAll": {"13": {"DataPartTheModel": {"0": {"listIdMarblesFillColor": [2]},
                                                                   "100": {}, "-1": {}, "x": {}}}}})",
                                    1,
                                    1,
                                    {2}},
                      BadRecordCase{"BadIdsAndFlags",
                                    R"({"DataAll": {"13": {"IsDone": "yes", "DataPartTheModel":
                                      {"0": {"IsShow": 1, "listIdMarblesFillColor": [3, -2, "a", 1.5, 4]}}}}})",
                                    1,
                                    1,
                                    {3, 4}}),
    [](const auto& param) { return std::string(param.param.name); });

// A tree whose maps are missing or of another kind would read as a tree with the progress gone,
// and the next save would make that permanent: it fails as a whole instead.
TEST(RecordsTest, WrongShapesFailTheWholeTree) {
    // The cases go from the outside inwards: the top level, the model map, a model, its part map,
    // a part, its id list. A misspelt key counts as a missing map or list. Model 7 is a known key,
    // so an array under it is fatal, whereas an unknown key is merely dropped.
    const char* const cases[] = {
        R"([1, 2])",
        R"({"DataAll": 5})",
        R"({"DataAlX": {"13": {"DataPartTheModel": {}}}})",
        R"({"DataAll": {"13": {"DataPartTheModel": {}}, "7": []}})",
        R"({"DataAll": {"13": {"DataPartTheModeX": {"0": {"listIdMarblesFillColor": [1]}}}}})",
        R"({"DataAll": {"13": {"DataPartTheModel": []}}})",
        R"({"DataAll": {"13": {"DataPartTheModel": {"0": 7}}}})",
        R"({"DataAll": {"13": {"DataPartTheModel": {"0": {"listIdMarblesFillColor": {"a": 1}}}}}})",
        R"({"DataAll": {"13": {"DataPartTheModel": {"0": {"listIdMarblesFillColoX": [1]}}}}})",
    };
    for (const char* text : cases)
        EXPECT_THROW(nlohmann::json::parse(text).get<DataAllModel>(), mt::RecordShapeError) << text;
}

TEST(RecordsTest, AddIdAppendsOnceAndFollowsAListReplacedBehindItsBack) {
    DataPartTheModel part;
    EXPECT_TRUE(part.AddId(5));
    EXPECT_FALSE(part.AddId(5));
    EXPECT_TRUE(part.AddId(0));
    EXPECT_EQ(part.listIdMarblesFillColor, (std::vector<int>{5, 0}));
    // This assignment bypasses AddId, so anything remembered from the earlier calls is out of
    // date: 5 must be gone, and 7 found though it was never added.
    part.listIdMarblesFillColor = {9, 2, 7};
    EXPECT_FALSE(part.ContainsId(5));
    EXPECT_TRUE(part.ContainsId(7));
    EXPECT_FALSE(part.AddId(2));
    // Emptying the list must also forget its ids: 9 was present a moment ago and can now be added
    // again. The negative id is refused and leaves the list as it was.
    part.SetDataPartTheModel({}, false);
    EXPECT_TRUE(part.AddId(9));
    EXPECT_FALSE(part.AddId(-1));
    EXPECT_EQ(part.listIdMarblesFillColor, (std::vector<int>{9}));
}

} // namespace
