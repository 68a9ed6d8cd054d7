// Lists of plain decimal integers written and read in place, for texts of tens of thousands of ids.
#include "catalogue/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mt {

namespace {

constexpr std::size_t kLongest = 11;    // "-2147483648"
constexpr std::size_t kMostDigits = 10; // "2147483647"

std::size_t DigitsIn(int value) {
    std::size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

std::size_t DecimalText::ListRoom(std::span<const int> ids) {
    int low = 0;
    int high = 0;
    for (int id : ids) { // no early exit, so it runs over whole vectors of ids at once
        low = std::min(low, id);
        high = std::max(high, id);
    }
    const std::size_t widest = low < 0 ? kLongest : DigitsIn(high);
    return ids.size() * (widest + 1); // and a comma each
}

char* DecimalText::WriteList(char* out, std::span<const int> ids) {
    for (int id : ids) {
        out = std::to_chars(out, out + kLongest, id).ptr;
        *out++ = ',';
    }
    return ids.empty() ? out : out - 1; // no comma after the last id
}

const char* DecimalText::Read(const char* at, const char* end, int& value) {
    const char* const start = at;
    const char* const stop = end - at > static_cast<std::ptrdiff_t>(kLongest) ? at + kLongest : end;
    long long number = 0;
    for (; at < stop && static_cast<unsigned char>(*at - '0') <= 9; ++at)
        number = number * 10 + (*at - '0');
    const auto length = at - start;
    if (length == 0 || (length > 1 && *start == '0') || number > std::numeric_limits<int>::max()) return nullptr;
    value = static_cast<int>(number);
    return at;
}

const char* DecimalText::ReadList(const char* at, const char* end, std::vector<int>& room, std::size_t& count) {
    const auto* const close = static_cast<const char*>(std::memchr(at, ']', static_cast<std::size_t>(end - at)));
    if (!close) return nullptr;
    count = 0;
    if (at == close) return close;
    // Written through a plain pointer into room made first: appending one by one would keep the
    // list's end in memory, since a character pointer might be pointing at it.
    const auto most = static_cast<std::size_t>(close - at + 1) / 2; // an id and a comma take two at least
    if (room.size() < most) room.resize(most);
    int* out = room.data();
    for (;;) {
        const char* const first = at;
        std::uint64_t number = 0;
        for (unsigned digit = static_cast<unsigned char>(*at) - 48u; digit <= 9; // the bracket ends every run
             digit = static_cast<unsigned char>(*++at) - 48u)
            number = number * 10 + digit;
        const auto length = static_cast<std::size_t>(at - first);
        if (length == 0 || length > kMostDigits || (length > 1 && *first == '0') ||
            number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return nullptr;
        *out++ = static_cast<int>(number);
        if (at == close) break;
        if (*at++ != ',') return nullptr;
    }
    count = static_cast<std::size_t>(out - room.data());
    return close;
}

} // namespace mt
