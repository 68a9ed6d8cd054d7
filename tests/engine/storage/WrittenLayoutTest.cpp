// Tests of reading a store file in the layout the store writes: values kept as their text, checked records left to
// their checks.
#include "engine/storage/SaveStore.h"
#include "engine/storage/TaggedValues.h"

#include "StorageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using engine::SaveStore;
using engine::TaggedValue;
using engine::TaggedValues;
using engine::ValueType;
using storage_test::LogCapture;
using storage_test::NamesStartingWith;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
using testing::HasSubstr;

// The layout in which the store writes its file is rebuilt here as text, to check how reading
// treats it. Some tests hand that text to TaggedValues::Parse and look at the values or the
// reported fault. Others put it in a file and open a SaveStore on it, with a check attached to the
// "Tree" record. Throughout, values should keep the exact text they were read with, and a faulty
// file should be refused with a message that names the fault.
struct Ids {
    std::vector<int> ids;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Ids, ids)

constexpr std::array kAll = {ValueType::Bool, ValueType::Int, ValueType::Float, ValueType::String, ValueType::Record};

// A file in the written layout with these entries, each given as "<key json>:{...}".
std::string Written(std::initializer_list<std::string> entries) {
    std::string text = "{\"version\":1,\"values\":{";
    // The first entry is preceded by a bare line break and later ones by a comma and a line break,
    // so no stray comma appears. Entries A and B come out as A, comma, newline, B between the
    // fixed head and tail.
    const char* separator = "\n";
    for (const auto& entry : entries) {
        text += separator + entry;
        separator = ",\n";
    }
    return text + "\n}}\n";
}

TEST(WrittenLayoutTest, AnUnchangedValueIsWrittenBackAsItWasRead) {
    // 1.50 and the escaped name are how another writer might have put them; a save that changes
    // only "Coin" leaves their text alone.
    const std::string text = Written({R"("Coin":{"type":"int","value":3})", R"("Scale":{"type":"float","value":1.50})",
                                      R"("Tree":{"type":"record","value":{"n":"\u0041","ids":[3,1]}})"});
    auto values = TaggedValues::Parse(text, kAll, nullptr);
    ASSERT_TRUE(values.has_value());
    // The comparison is byte for byte: a store that reformatted its numbers would turn 1.50 into
    // 1.5 and fail here.
    EXPECT_EQ(values->Serialize(), text);
    EXPECT_EQ(values->Find("Tree")->Value()["n"], "A");
    values->Exchange("Coin", TaggedValue(ValueType::Int, 4));
    EXPECT_EQ(values->Serialize(),
              Written({R"("Coin":{"type":"int","value":4})", R"("Scale":{"type":"float","value":1.50})",
                       R"("Tree":{"type":"record","value":{"n":"\u0041","ids":[3,1]}})"}));
}

// Damage inside a file that keeps the written layout: the fault is still found and named.
struct LayoutDamage {
    const char* name;
    std::string text;
    // A part of the expected message, matched as a substring.
    const char* fault;
};

void PrintTo(const LayoutDamage& damage, std::ostream* out) { *out << damage.name; }

const std::vector<LayoutDamage> kLayoutDamages = {
    {"NumberOutOfRange", Written({R"("X":{"type":"float","value":1e309})"}), "number overflow"},
    {"ValueAgainstItsTag", Written({R"("X":{"type":"bool","value":3})"}), "is tagged bool but holds 3"},
    {"DeepValue",
     Written({"\"X\":{\"type\":\"record\",\"value\":" + std::string(62, '[') + std::string(62, ']') + "}"}),
     "nested deeper than 64 levels"},
    {"BrokenRecord", Written({R"("X":{"type":"record","value":[1,}})"}), "parse error"},
    {"UnclosedString", Written({R"("X":{"type":"string","value":"abc})"}), "parse error"},
    {"UnknownTag", Written({R"("X":{"type":"money","value":3})"}), "has the unknown type \"money\""},
    {"ListClosedByABrace", Written({R"("X":{"type":"record","value":{"a":[1}]}})"}), "parse error"},
    {"ListClosedByABraceInAString", Written({R"("X":{"type":"record","value":{"a":["]",1}}})"}), "parse error"},
};

// Lists of any content inside a record: each record's end is found whatever its lists hold, so
// each is kept as its text (none is written as the library would, which only the as-written
// reading keeps).
TEST(WrittenLayoutTest, RecordsHoldingListsOfAnyKindReadBackAsWritten) {
    const std::vector<std::string> records = {
        R"([1,2,3,1.50])",
        R"([[],1.0])",
        R"({"c":[[2],[3,[4]]],"a":[],"b":[1]})",
        R"({"d":"]}","a":["]","[",1],"b":[{"c":[5]}]})",
        R"({"b":{"c":[3]},"a":[1,2]})",
    };
    auto entry = [&](std::size_t i) {
        return "\"R" + std::to_string(i) + "\":{\"type\":\"record\",\"value\":" + records.at(i) + "}";
    };
    const std::string text = Written({entry(0), entry(1), entry(2), entry(3), entry(4)});
    const auto values = TaggedValues::Parse(text, kAll, nullptr);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->Serialize(), text);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i]);
        ASSERT_NE(values->Find("R" + std::to_string(i)), nullptr);
        EXPECT_EQ(values->Find("R" + std::to_string(i))->Text(), records[i]);
        EXPECT_EQ(values->Find("R" + std::to_string(i))->Value(), nlohmann::json::parse(records[i]));
    }
}

class LayoutDamageTest : public testing::TestWithParam<LayoutDamage> {};

TEST_P(LayoutDamageTest, IsRefusedWithItsFault) {
    std::string error;
    // Parse gives no value and puts the reason in the string passed by pointer; the test above
    // passes nullptr because it has no use for the reason.
    EXPECT_FALSE(TaggedValues::Parse(GetParam().text, kAll, &error).has_value());
    EXPECT_THAT(error, HasSubstr(GetParam().fault));
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutDamageTest, testing::ValuesIn(kLayoutDamages),
                         [](const auto& param) { return std::string(param.param.name); });

// A checked record is left to its check as text: whatever is wrong with it, the check's fault
// (or its text's) makes the file damaged, and it never loads as something else.
struct CheckedCase {
    const char* name;
    // Pasted into the file as it stands, so it may be broken JSON.
    const char* record;
    const char* fault; // empty: the file loads
};

void PrintTo(const CheckedCase& c, std::ostream* out) { *out << c.name; }

// Sound must load. The next three are faulty as JSON text and fail with the parser's own message,
// while WrongShape is valid JSON that the check itself turns down with "no ids".
const std::vector<CheckedCase> kCheckedCases = {
    {"Sound", R"({"ids":[1,2]})", ""},
    {"NotJson", R"({"ids":[1,,2]})", "entry \"Tree\" is damaged: [json.exception.parse_error"},
    {"Unbalanced", R"({"ids":[1,2})", "parse error"},
    {"NumberOutOfRange", R"({"ids":[1e309]})", "number overflow"},
    {"WrongShape", R"([1,2])", "entry \"Tree\" is damaged: no ids"},
};

class CheckedRecordTest : public testing::TestWithParam<CheckedCase> {};

TEST_P(CheckedRecordTest, TheCheckDecidesOnTheTextAsStored) {
    // The check signals damage by throwing. Calling Value makes it parse the text, so a syntax
    // error surfaces here as the parser's exception and ends up in the log like the check's own
    // error.
    const SaveStore::RecordChecks checks = {{"Tree", [](const TaggedValue& stored) {
                                                 if (!stored.Value().is_object() || !stored.Value().contains("ids"))
                                                     throw std::runtime_error("no ids");
                                             }}};
    TempFolder folder;
    // The first piece is made a std::string because two string literals cannot be joined with +.
    const std::string text = Written({std::string(R"("Tree":{"type":"record","value":)") + GetParam().record + "}"});
    WriteBytes(folder / "save.json", text);
    LogCapture log;
    const SaveStore store(folder / "save.json", SaveStore::kDefaultMaxFileBytes, checks);
    if (std::string(GetParam().fault).empty()) {
        ASSERT_TRUE(store.KeyExists("Tree"));
        // The text comes back exactly as it was put in the file, not rebuilt from parsed values.
        EXPECT_EQ(store.LoadRecordText("Tree"), GetParam().record);
        EXPECT_EQ(store.Load<Ids>("Tree").ids, (std::vector<int>{1, 2}));
    } else {
        // The folder holds no backup, so refusing the file leaves the store empty.
        EXPECT_FALSE(store.KeyExists("Tree"));
        EXPECT_THAT(log.Text(), HasSubstr(GetParam().fault));
        ASSERT_EQ(NamesStartingWith(folder.Path(), "save.json.corrupt-").size(), 1u);
        // The whole file is set aside, not just the faulty record.
        EXPECT_EQ(ReadBytes(folder / NamesStartingWith(folder.Path(), "save.json.corrupt-")[0]), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, CheckedRecordTest, testing::ValuesIn(kCheckedCases),
                         [](const auto& param) { return std::string(param.param.name); });

// What a check decoded is handed to one load, as the type it was kept as; a record check that
// keeps nothing leaves the loads to the text.
TEST(WrittenLayoutTest, WhatACheckDecodedIsTakenOnce) {
    const SaveStore::RecordChecks checks = {{"Tree", [](const TaggedValue& stored) {
                                                 stored.KeepDecoded(std::make_shared<Ids>(stored.Value().get<Ids>()));
                                             }}};
    TempFolder folder;
    WriteBytes(folder / "save.json",
               Written({R"("Coin":{"type":"int","value":3})", R"("Tree":{"type":"record","value":{"ids":[4,2]}})"}));
    const SaveStore store(folder / "save.json", SaveStore::kDefaultMaxFileBytes, checks);
    EXPECT_EQ(store.TakeDecodedRecord<std::string>("Tree"), nullptr) << "kept as another type";
    const auto kept = store.TakeDecodedRecord<Ids>("Tree");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->ids, (std::vector<int>{4, 2}));
    EXPECT_EQ(store.TakeDecodedRecord<Ids>("Tree"), nullptr) << "taken already";
    EXPECT_EQ(store.Load<Ids>("Tree").ids, (std::vector<int>{4, 2})) << "the text still loads";
    EXPECT_THROW((void)store.TakeDecodedRecord<Ids>("Coin"), engine::SaveTypeError);
    EXPECT_THROW((void)store.TakeDecodedRecord<Ids>("None"), engine::MissingKeyError);
}

TEST(WrittenLayoutTest, ARecordSavedAsTextReadsBackThroughTheLibraryAndItsText) {
    TempFolder folder;
    {
        SaveStore store(folder / "save.json");
        ASSERT_TRUE(store.SaveRecordText("Tree", R"({"ids":[5,6]})"));
        EXPECT_EQ(store.Load<Ids>("Tree").ids, (std::vector<int>{5, 6}));
        // Saving another key writes the file again, and the record's text has to survive that
        // unchanged, as the reopened store shows.
        ASSERT_TRUE(store.Save("Coin", 2));
    }
    const SaveStore reopened(folder / "save.json");
    EXPECT_EQ(reopened.LoadRecordText("Tree"), R"({"ids":[5,6]})");
    EXPECT_EQ(reopened.Load<int>("Coin"), 2);
    // An int entry has no record text to give, so this is a type error, while the absent key on
    // the next line is a missing key error.
    EXPECT_THROW((void)reopened.LoadRecordText("Coin"), engine::SaveTypeError);
    EXPECT_THROW((void)reopened.LoadRecordText("None"), engine::MissingKeyError);
}

} // namespace
