// The phone's haptic feedback: a service with a few named presets and one current instance.
#pragma once

namespace platform {

enum class HapticPreset { MediumImpact, Success };

// The composition root installs the backend of the run (controller rumble on the desktop, a
// counting null backend headless). With none installed the game simply does not vibrate.
class Haptics {
public:
    Haptics() = default;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;
    virtual ~Haptics();

    virtual void Play(HapticPreset preset) = 0;

    // nullptr while none is installed; a backend uninstalls itself when destroyed.
    static Haptics* Current();
    static void SetCurrent(Haptics* haptics);
    // Plays on the current backend, if any.
    static void Haptic(HapticPreset preset);
};

} // namespace platform
