// The clone map: what it finds for ids close together and spread thin, stale generations, the latest entry.
#include "engine/scene/CloneMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::CloneMap;
using engine::Object;
using engine::ObjectId;

namespace {

// Ids a copy would map: `count` of them, `gap` slots apart, from slot `first`.
std::vector<ObjectId> Ids(std::uint32_t first, std::uint32_t gap, int count) {
    std::vector<ObjectId> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back({first + gap * static_cast<std::uint32_t>(i), 7});
    return ids;
}

TEST(CloneMapTest, FindsWhatWasAddedAndNothingElse) {
    struct Case {
        std::string name;
        std::uint32_t first, gap;
    };
    // Close together (a table by slot), and spread thin (a sorted list): both must answer alike.
    const Case cases[] = {{"close", 100, 1}, {"every other", 100, 2}, {"spread", 5, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object> copies(50);
        const std::vector<ObjectId> ids = Ids(c.first, c.gap, 50);
        CloneMap map;
        for (std::size_t i = 0; i < ids.size(); ++i)
            map.Add(ids[i], &copies[i]);
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(map.Find(ids[i]), &copies[i]);
        // The same slot in another generation is another object: a stale id maps to nothing.
        EXPECT_EQ(map.Find({ids[3].index, ids[3].generation + 1}), nullptr);
        EXPECT_EQ(map.Find({ids[3].index, ids[3].generation - 1}), nullptr);
        // Slots before, between and after the ones added.
        EXPECT_EQ(map.Find({c.first - 1, 7}), nullptr);
        if (c.gap > 1) {
            EXPECT_EQ(map.Find({c.first + 1, 7}), nullptr);
        }
        EXPECT_EQ(map.Find({ids.back().index + 1, 7}), nullptr);
        EXPECT_EQ(map.Find(ObjectId{}), nullptr);
    }
}

TEST(CloneMapTest, TheLatestEntryForAnIdWinsEvenAfterALookUp) {
    for (const std::uint32_t gap : {1u, 100000u}) {
        SCOPED_TRACE(gap);
        Object first, second, third, other;
        const std::vector<ObjectId> ids = Ids(10, gap, 2);
        CloneMap map;
        map.Add(ids[0], &first);
        map.Add(ids[1], &other);
        map.Add(ids[0], &second);
        EXPECT_EQ(map.Find(ids[0]), &second);
        map.Add(ids[0], &third);
        map.Add({ids[1].index + 1, 7}, &other);
        EXPECT_EQ(map.Find(ids[0]), &third);
        EXPECT_EQ(map.Find({ids[1].index + 1, 7}), &other);
    }
}

TEST(CloneMapTest, RemapLeavesWhatItDoesNotKnow) {
    Object known, copy, stranger;
    CloneMap map;
    map.Add(known.Id(), &copy);
    EXPECT_EQ(map.Remap(&known), &copy);
    EXPECT_EQ(map.Remap(&stranger), &stranger);
    EXPECT_EQ(map.Remap(static_cast<Object*>(nullptr)), nullptr);
    EXPECT_EQ(map.Remap(engine::Handle<Object>(&known)).Get(), &copy);
    EXPECT_EQ(map.Remap(engine::Handle<Object>(&stranger)).Get(), &stranger);
    EXPECT_EQ(CloneMap{}.Find(known.Id()), nullptr);
}

} // namespace
