// The object table: slot array with generations and a free list, so handles resolve in O(1).
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a zero id never resolves
    std::vector<std::uint32_t> free;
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
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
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
    t.free.push_back(id.index);
    --t.live;
}

ObjectId ObjectTable::Reissue(ObjectId id) {
    // In place: no trip through the free list, and the ids of a tree stay as close together as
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
