// The names of the audio switches' keys (kept in the save store, whatever the class name says).
#pragma once

namespace mt {

class PlayerPrefParameter {
public:
    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* VIBRATION = "vibration";
};

} // namespace mt
