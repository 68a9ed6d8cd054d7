// The current haptics backend.
#include "platform/Haptics.h"

namespace platform {

namespace {
// Forwards haptic requests to one backend that is pointed to but not owned. A request with none
// installed does nothing, and a dying backend clears the pointer only if it is still the current
// one.
Haptics* current = nullptr;
}

Haptics::~Haptics() {
    if (current == this) current = nullptr;
}

Haptics* Haptics::Current() { return current; }

void Haptics::SetCurrent(Haptics* haptics) { current = haptics; }

void Haptics::Haptic(HapticPreset preset) {
    if (current != nullptr) current->Play(preset);
}

} // namespace platform
