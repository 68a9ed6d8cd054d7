// Pre-made waits shared by every routine: durations are plain values, so sharing them is safe.
#pragma once

#include "engine/routine/Waits.h"

namespace engine {

// Names the end-of-frame wait and a fixed set of game-time waits from 0.1 to 8 seconds, so
// routines need not build their own. The members are inline, so all source files including this
// header share one object of each, and const, so no routine can change a duration another relies
// on.
struct WaitUtils {
    static inline const WaitForEndOfFrame WaitForFrame{};
    // Scaled time: these stall while the time scale is 0, where WaitForSecondsRealtime would run
    // on.
    static inline const WaitForSeconds Wait0p1Sec{0.1f};
    static inline const WaitForSeconds Wait0p2Sec{0.2f};
    static inline const WaitForSeconds Wait0p3Sec{0.3f};
    static inline const WaitForSeconds Wait0p4Sec{0.4f};
    static inline const WaitForSeconds Wait0p5Sec{0.5f};
    static inline const WaitForSeconds Wait0p6Sec{0.6f};
    static inline const WaitForSeconds Wait0p7Sec{0.7f};
    static inline const WaitForSeconds Wait0p8Sec{0.8f};
    static inline const WaitForSeconds Wait0p9Sec{0.9f};
    static inline const WaitForSeconds Wait1Sec{1.0f};
    static inline const WaitForSeconds Wait1p5Sec{1.5f};
    static inline const WaitForSeconds Wait2Sec{2.0f};
    static inline const WaitForSeconds Wait2p5Sec{2.5f};
    static inline const WaitForSeconds Wait3Sec{3.0f};
    static inline const WaitForSeconds Wait4Sec{4.0f};
    static inline const WaitForSeconds Wait5Sec{5.0f};
    static inline const WaitForSeconds Wait6Sec{6.0f};
    static inline const WaitForSeconds Wait7Sec{7.0f};
    static inline const WaitForSeconds Wait8Sec{8.0f};
};

} // namespace engine
