// The game's own table of fingers down, built from touch events (SDL's table misses injected ones).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace platform {

// Gives each finger a small id for the input layer, unique among the fingers down (the mouse
// is pointer 0, so finger ids start at 1) and kept for as long as the finger stays down; an id
// is reused once its finger is up. Fingers are keyed by their device and their device's id.
class FingerTable {
public:
    static constexpr int kFirstId = 1;

    // The finger's id; a finger already down keeps the one it has.
    int Down(std::int64_t device, std::int64_t finger);
    std::optional<int> Find(std::int64_t device, std::int64_t finger) const;
    // Removes the finger and returns the id it had.
    std::optional<int> Up(std::int64_t device, std::int64_t finger);
    void Clear() { fingers_.clear(); }
    int Count() const { return static_cast<int>(fingers_.size()); }

private:
    int FreeId() const;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
};

} // namespace platform
