// Lists of plain decimal integers written and read in place, for texts of tens of thousands of ids.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace mt {

// The progress record is mostly ids between commas: they are written into room made for the
// whole list at once and read straight off the characters, with no step per id but the digits.
class DecimalText {
public:
    // Characters WriteList may touch for these ids: their text and a few bytes of room past it.
    static std::size_t ListRoom(std::span<const int> ids);
    // Writes the ids as the JSON library does ("-12", "0", "2147483647") with a comma between each
    // two, at `out`, which has ListRoom(ids) characters; returns the end of the last id.
    static char* WriteList(char* out, std::span<const int> ids);
    // Reads plain digits at `at` with no sign, no leading zero and at most INT_MAX, the only way
    // the library writes an id; returns the end of the digits, or nullptr when there are none or
    // they break one of those rules.
    static const char* Read(const char* at, const char* end, int& value);
    // Reads the ids separated by commas from `at` up to the first closing bracket before `end`,
    // each as Read does, into the front of `room`, which grows as needed (and never shrinks, so a
    // list after list is read without making room again); sets `count` to how many. Returns where
    // that bracket is, or nullptr when there is no bracket, the list is not just such ids and
    // commas, or an id breaks those rules.
    static const char* ReadList(const char* at, const char* end, std::vector<int>& room, std::size_t& count);
};

} // namespace mt
