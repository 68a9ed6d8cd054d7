// Giving free heap pages back: glibc's malloc_trim, nothing where the C library has no such call.
#include "engine/core/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void Heap::ReleaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    Asked() = false;
}

void Heap::ReleaseFreePagesAfterFrame() { Asked() = true; }

void Heap::ReleaseIfAsked() {
    if (Asked()) ReleaseFreePages();
}

bool& Heap::Asked() {
    static bool asked = false; // main thread only, like the frame that asks
    return asked;
}

} // namespace engine
