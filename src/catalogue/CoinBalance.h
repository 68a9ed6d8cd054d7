// The coin balance's arithmetic, kept within what the save store's int holds.
#pragma once

namespace mt {

class CoinBalance {
public:
    // balance + gold, held at the largest int rather than wrapping into a negative balance (a
    // balance edited up to the top, or grown there, would otherwise lose every coin at the next gift).
    static int Plus(int balance, int gold);
};

} // namespace mt
