// The clone map: a table by slot for ids that sit close together, a sorted list for the rest.
#include "engine/scene/CloneMap.h"

#include <algorithm>

namespace engine {

namespace {
// A table by slot may be this many times longer than the ids it holds before sorting is cheaper.
constexpr std::size_t kSpread = 4;
constexpr std::size_t kSlack = 64;

bool ByKey(ObjectId a, ObjectId b) { return a.Key() < b.Key(); }
} // namespace

void CloneMap::Add(ObjectId original, Object* copy) {
    added_.push_back({original, copy});
    sealed_ = false;
}

void CloneMap::Seal() const {
    sealed_ = true;
    bySlot_.clear();
    if (added_.empty()) return;
    const auto [lo, hi] = std::minmax_element(added_.begin(), added_.end(), [](const Entry& a, const Entry& b) {
        return a.original.index < b.original.index;
    });
    const std::size_t span = std::size_t{hi->original.index} - lo->original.index + 1;
    if (span <= kSpread * added_.size() + kSlack) {
        base_ = lo->original.index;
        bySlot_.resize(span);
        for (const Entry& e : added_)
            bySlot_[e.original.index - base_] = e; // in order: the last Add wins
        return;
    }
    std::stable_sort(added_.begin(), added_.end(),
                     [](const Entry& a, const Entry& b) { return ByKey(a.original, b.original); });
}

Object* CloneMap::Find(ObjectId original) const {
    if (!sealed_) Seal();
    if (!bySlot_.empty()) {
        if (original.index < base_ || original.index - base_ >= bySlot_.size()) return nullptr;
        const Entry& e = bySlot_[original.index - base_];
        return e.copy != nullptr && e.original == original ? e.copy : nullptr;
    }
    // The last of equal ids is the latest Add: stable sorting kept them in the order added.
    auto it = std::upper_bound(added_.begin(), added_.end(), original,
                               [](ObjectId id, const Entry& e) { return ByKey(id, e.original); });
    if (it == added_.begin()) return nullptr;
    --it;
    return it->original == original ? it->copy : nullptr;
}

} // namespace engine
