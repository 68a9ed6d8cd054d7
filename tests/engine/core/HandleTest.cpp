// Handles and ids: a slot freed and taken again never lets an old handle reach the new object.
#include "engine/core/Handle.h"
#include "engine/core/ScopedConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::Handle;
using engine::Object;
using engine::ObjectId;

namespace {

struct Thing : Object {};
struct Special : Thing {};

TEST(HandleTest, ResolvesWhileTheObjectLivesAndToNullAfter) {
    auto thing = std::make_unique<Thing>();
    Handle<Thing> handle(thing.get());
    EXPECT_EQ(handle.Get(), thing.get());
    EXPECT_TRUE(handle);
    thing.reset();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(Handle<Thing>());
    EXPECT_FALSE(Handle<Thing>(nullptr));
}

TEST(HandleTest, AReusedSlotGetsANewGenerationSoOldHandlesStayDead) {
    auto first = std::make_unique<Thing>();
    const ObjectId old = first->Id();
    Handle<Thing> stale(first.get());
    first.reset();
    auto second = std::make_unique<Thing>(); // the freed slot is the next one handed out
    ASSERT_EQ(second->Id().index, old.index);
    EXPECT_NE(second->Id().generation, old.generation);
    EXPECT_NE(second->Id().Key(), old.Key());
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_EQ(Handle<Thing>(second.get()).Get(), second.get());
}

TEST(HandleTest, ObjectsMadeTogetherTakeAscendingSlotsHoweverTheOnesBeforeWereFreed) {
    // More than 64 x 64 slots, so the free slots span several levels of bits; freed in a
    // scrambled order, as a tree's children and components are.
    constexpr std::size_t kCount = 5000;
    std::vector<std::unique_ptr<Thing>> things(kCount);
    for (auto& thing : things)
        thing = std::make_unique<Thing>();
    std::vector<Handle<Thing>> stale;
    for (std::size_t i = 0; i < kCount; ++i) {
        std::unique_ptr<Thing>& victim = things[(i * 2654435761u) % kCount];
        if (!victim) continue;
        stale.emplace_back(victim.get());
        victim.reset();
    }
    ASSERT_EQ(stale.size(), kCount) << "the scramble must free every one";
    for (auto& thing : things)
        thing = std::make_unique<Thing>();
    for (std::size_t i = 1; i < kCount; ++i)
        EXPECT_LT(things[i - 1]->Id().index, things[i]->Id().index) << i;
    for (const auto& thing : things)
        EXPECT_EQ(Handle<Thing>(thing.get()).Get(), thing.get());
    for (const auto& handle : stale)
        EXPECT_EQ(handle.Get(), nullptr);
}

TEST(HandleTest, ReissuingAnIdSilencesEveryHandleTakenBefore) {
    Thing thing;
    Handle<Thing> before(&thing);
    const ObjectId old = thing.Id();
    thing.ReissueId();
    EXPECT_EQ(before.Get(), nullptr);
    EXPECT_FALSE(thing.Id() == old);
    EXPECT_EQ(Handle<Thing>(&thing).Get(), &thing);
}

TEST(HandleTest, ACopyIsANewObjectAndADerivedHandleConvertsToItsBase) {
    Special special;
    Special copy(special);
    EXPECT_FALSE(copy.Id() == special.Id());
    Handle<Thing> base = Handle<Special>(&special);
    EXPECT_EQ(base.Get(), &special);
    EXPECT_TRUE(base == Handle<Thing>(&special));
    EXPECT_FALSE(base == Handle<Thing>(&copy));
}

TEST(HandleTest, KeysTellSlotsAndGenerationsApart) {
    const std::vector<std::pair<ObjectId, ObjectId>> differing = {
        {{1, 1}, {1, 2}}, {{1, 1}, {2, 1}}, {{1, 2}, {2, 1}}, {{0xffffffffu, 0}, {0, 0xffffffffu}}};
    for (const auto& [a, b] : differing)
        EXPECT_NE(a.Key(), b.Key());
    EXPECT_EQ((ObjectId{7, 3}).Key(), (std::uint64_t{7} << 32) + 3);
}

struct Registry {
    int registered = 0;
    engine::ConnectionSource connections;
    engine::ScopedConnection Add() {
        ++registered;
        return connections.Connect([this] { --registered; });
    }
};

TEST(ScopedConnectionTest, EndsItsRegistrationOnceWhenItGoesOrIsReplaced) {
    Registry registry;
    {
        engine::ScopedConnection a = registry.Add();
        EXPECT_TRUE(a.Connected());
        engine::ScopedConnection moved = std::move(a);
        EXPECT_FALSE(a.Connected()); // the moved-from one owns nothing
        EXPECT_EQ(registry.registered, 1);
        moved = registry.Add(); // the first one ends as the second takes its place
        EXPECT_EQ(registry.registered, 1);
        moved.Disconnect();
        moved.Disconnect();
        EXPECT_EQ(registry.registered, 0);
        moved = registry.Add();
    }
    EXPECT_EQ(registry.registered, 0);
}

TEST(ScopedConnectionTest, OutlivingItsRegistryIsHarmless) {
    auto registry = std::make_unique<Registry>();
    engine::ScopedConnection c = registry->Add();
    Registry copy = *registry; // a copy is a registry of its own: c still belongs to the first
    registry.reset();
    EXPECT_FALSE(c.Connected());
    c.Disconnect(); // would write into the freed registry if it ran
    EXPECT_EQ(copy.registered, 1);
}

} // namespace
