// Old ids to the objects that now stand for them, for components to point their references at while a copy is made.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Filled while a copy is made (template ids to the copy's objects) or while a pooled copy's ids
// are reissued (old ids to the same objects), then read by every OnCloned. A model copy maps a
// million ids at once, so this is no hash map: the ids of one tree sit close together in the
// object table, and a table indexed by slot answers in one step; ids spread too thin for that
// are sorted once and searched. A later Add for the same id wins. Main thread only.
class CloneMap {
public:
    void Reserve(std::size_t count) { added_.reserve(count); }
    void Add(ObjectId original, Object* copy);

    // What stands for the id now, or nullptr when the map does not know it.
    Object* Find(ObjectId original) const;

    template <class T>
    Handle<T> Remap(const Handle<T>& original) const {
        Object* found = Find(original.Id());
        return found == nullptr ? original : Handle<T>(static_cast<T*>(found));
    }
    template <class T>
    T* Remap(T* original) const {
        if (original == nullptr) return nullptr;
        Object* found = Find(static_cast<const Object*>(original)->Id());
        return found == nullptr ? original : static_cast<T*>(found);
    }

private:
    struct Entry {
        ObjectId original;
        Object* copy = nullptr;
    };
    void Seal() const;

    // Everything added, in order; sorted by id instead when the ids are spread thin.
    mutable std::vector<Entry> added_;
    mutable std::vector<Entry> bySlot_; // slot - base_ -> entry, when the ids are close together
    mutable std::uint32_t base_ = 0;
    mutable bool sealed_ = true;
};

} // namespace engine
