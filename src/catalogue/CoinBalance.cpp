// The coin balance's arithmetic, kept within what the save store's int holds.
#include "catalogue/CoinBalance.h"

#include <limits>

namespace mt {

int CoinBalance::Plus(int balance, int gold) {
    constexpr long long kMost = std::numeric_limits<int>::max();
    constexpr long long kLeast = std::numeric_limits<int>::min();
    const long long sum = static_cast<long long>(balance) + gold;
    return static_cast<int>(sum > kMost ? kMost : sum < kLeast ? kLeast : sum);
}

} // namespace mt
