// Finger ids: the smallest free one for a new finger, the same one while it stays down.
#include "platform/desktop/FingerTable.h"

#include <set>

namespace platform {

// Maps each device and finger pair to a small id; Down assigns one, or returns the existing id on
// a repeat, Find looks it up, and Up releases it for reuse.
int FingerTable::Down(std::int64_t device, std::int64_t finger) {
    if (auto id = Find(device, finger)) return *id;
    const int id = FreeId();
    fingers_.emplace(std::make_pair(device, finger), id);
    return id;
}

std::optional<int> FingerTable::Find(std::int64_t device, std::int64_t finger) const {
    auto it = fingers_.find({device, finger});
    if (it == fingers_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> FingerTable::Up(std::int64_t device, std::int64_t finger) {
    auto it = fingers_.find({device, finger});
    if (it == fingers_.end()) return std::nullopt;
    const int id = it->second;
    fingers_.erase(it);
    return id;
}

int FingerTable::FreeId() const {
    std::set<int> used;
    for (const auto& [key, id] : fingers_)
        used.insert(id);
    // Counts up to the first gap: with 1 and 3 taken, the new finger gets 2.
    int id = kFirstId;
    while (used.contains(id))
        ++id;
    return id;
}

} // namespace platform
