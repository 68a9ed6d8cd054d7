// A sound asset: a named clip with a length, whose audio data may have to be loaded first.
#pragma once

#include <memory>
#include <string>

namespace engine {

// A clip's loading state; the numbers are fixed, as game code compares and logs them.
enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

struct AudioClip {
    std::string name;
    float length = 1.0f; // seconds
    AudioDataLoadState loadState = AudioDataLoadState::Loaded;

    // Asks for the audio data. Clips are synthesised in memory, so the data is there at once.
    void LoadAudioData() { loadState = AudioDataLoadState::Loaded; }
};

using AudioClipRef = std::shared_ptr<AudioClip>;

} // namespace engine
