// The object table: slot array with generations and the free slots as bits, so handles resolve in O(1).
#include "engine/core/Object.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Which slots are free, one bit a slot, with a level above for every 64 words below, up to a
// single word: the lowest free slot is found in a step a level. Handing out the lowest free slot
// (rather than the last one freed) keeps the objects made together in neighbouring slots however
// the objects before them went, so walking a tree made at once reads the table in order.
class FreeSlots {
public:
    // Room for slots 0 to slots - 1; new slots are taken.
    void Grow(std::size_t slots) {
        levels_[0].resize(std::max(levels_[0].size(), Words(slots)), 0);
        for (std::size_t k = 0; levels_[k].size() > 1; ++k) {
            if (k + 1 < levels_.size()) {
                levels_[k + 1].resize(Words(levels_[k].size()), 0);
                continue;
            }
            std::vector<std::uint64_t> above(Words(levels_[k].size()), 0);
            for (std::size_t w = 0; w < levels_[k].size(); ++w)
                if (levels_[k][w] != 0) above[w / 64] |= Bit(w);
            levels_.push_back(std::move(above));
        }
    }
    void Free(std::size_t slot) {
        for (std::vector<std::uint64_t>& level : levels_) {
            std::uint64_t& word = level[slot / 64];
            const bool wasEmpty = word == 0;
            word |= Bit(slot);
            if (!wasEmpty) return;
            slot /= 64;
        }
    }
    void Take(std::size_t slot) {
        for (std::vector<std::uint64_t>& level : levels_) {
            std::uint64_t& word = level[slot / 64];
            word &= ~Bit(slot);
            if (word != 0) return;
            slot /= 64;
        }
    }
    std::optional<std::uint32_t> Lowest() const {
        if (levels_.back()[0] == 0) return std::nullopt;
        std::size_t at = 0;
        for (auto level = levels_.rbegin(); level != levels_.rend(); ++level)
            at = at * 64 + static_cast<std::size_t>(std::countr_zero((*level)[at]));
        return static_cast<std::uint32_t>(at);
    }

private:
    static std::size_t Words(std::size_t bits) { return (bits + 63) / 64; }
    static std::uint64_t Bit(std::size_t at) { return std::uint64_t{1} << (at % 64); }

    std::vector<std::vector<std::uint64_t>> levels_{std::vector<std::uint64_t>(1, 0)};
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a zero id never resolves
    FreeSlots free;
    std::size_t live = 0;
};
Table& TheTable() {
    static Table table;
    return table;
}
} // namespace

Object::Object() : id_(ObjectTable::Register(this)) {}
Object::Object(const Object&) : id_(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Unregister(id_); }

void Object::ReissueId() { id_ = ObjectTable::Reissue(id_); }

ObjectId ObjectTable::Register(Object* object) {
    Table& t = TheTable();
    std::uint32_t index;
    if (const std::optional<std::uint32_t> lowest = t.free.Lowest()) {
        index = *lowest;
        t.free.Take(index);
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        t.free.Grow(t.slots.size());
    }
    t.slots[index].object = object;
    ++t.live;
    return ObjectId{index, t.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    t.free.Free(id.index);
    --t.live;
}

ObjectId ObjectTable::Reissue(ObjectId id) {
    // In place: no trip through the free slots, and the ids of a tree stay as close together as
    // they were, which keeps the map of a pooled copy's old ids to its objects a table by slot.
    Slot& slot = TheTable().slots[id.index];
    return ObjectId{id.index, ++slot.generation};
}

Object* ObjectTable::Resolve(ObjectId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectTable::LiveCount() { return TheTable().live; }

} // namespace engine
