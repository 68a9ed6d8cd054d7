// The text of each part of the progress tree as it was last written, so a save writes again only the parts that
// changed.
#pragma once

#include "core/DataPartTheModel.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace mt {

// Parts are kept by their place in the order a write takes them, each with the ids and the flag
// its text was made from. A part is written again unless it holds exactly those: the whole list
// is compared, so a change is never missed, whoever made it and however it was made.
class PartTextCache {
public:
    // Starts a write: the parts are then asked for in the order they are written.
    void Begin() { next_ = 0; }
    // The part's text, {"IsShow":...,"listIdMarblesFillColor":[...]}: the kept one when the part
    // at this place held the same the last time.
    const std::string& TextOf(const DataPartTheModel& part);
    // Ends a write: what was kept for places past its last part goes. The texts handed out stay
    // valid until the next Begin.
    void End() { parts_.resize(next_); }

private:
    struct Written {
        std::vector<int> ids;
        bool shown = false;
        std::string text;
    };

    static void Encode(const DataPartTheModel& part, std::string& text);

    std::deque<Written> parts_; // a deque: texts handed out stay where they are while more are kept
    std::size_t next_ = 0;
};

} // namespace mt
