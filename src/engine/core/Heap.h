// Hands the pages of freed heap memory back to the system.
#pragma once

namespace engine {

class Heap {
public:
    // The allocator keeps what a large free leaves behind for later allocations, so a template
    // of a hundred thousand marbles destroyed would still count in the process's memory. This
    // returns whole free pages to the system; it walks the heap, so call it after big frees only.
    static void ReleaseFreePages();
    // The same once the current frame's deferred destructions are done (the World calls
    // ReleaseIfAsked then): for frees asked for mid-frame.
    static void ReleaseFreePagesAfterFrame();
    static void ReleaseIfAsked();

private:
    static bool& Asked();
};

} // namespace engine
