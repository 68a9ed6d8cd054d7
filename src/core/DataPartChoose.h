// The part being coloured: its index in the model's part list and its number groups (never stored).
#pragma once

#include <map>
#include <memory>
#include <vector>

namespace mt {

// Colour number -> ids of the part's marbles of that number that were uncoloured at set-up.
using MarbleGroups = std::map<int, std::vector<int>>;

struct DataPartChoose {
    // The groups are the part's own map, shared rather than copied.
    DataPartChoose(int index, std::shared_ptr<MarbleGroups> marbleValues)
        : IndexPartChoose(index), MarbleValues(std::move(marbleValues)) {}

    int IndexPartChoose = 0;
    std::shared_ptr<MarbleGroups> MarbleValues;
};

} // namespace mt
