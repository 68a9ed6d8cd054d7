// The sound controller's object: its two sources, the sound tables and the background music.
#pragma once

namespace mt {

class SoundController;

class SoundLayout {
public:
    static constexpr float kMusicVolume = 0.5f;

    // The controller already there (the start-up scene's, kept across scene loads), or a new
    // one: every scene that plays sound can be loaded first.
    static SoundController* Ensure(bool persistent);
};

} // namespace mt
