// Sound through SDL2_mixer: the synthesised clips, and every audio source's state mirrored onto mixer channels.
#pragma once

#include "engine/core/Handle.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {
struct AudioClip;
class AudioSource;
} // namespace engine

namespace platform {

// Opens the sound device, falling back to SDL's dummy driver (silence, one log line) when there
// is none; if even that fails nothing plays and nothing breaks. Clips are bound to the sounds
// of the same name (SoundSynth), and a bound clip takes the sound's real length, so the
// engine's idea of when a sound ends is the mixer's.
//
// Sync runs once a frame after the world's step and makes the mixer match the sources: a
// source that plays has its clip sounding on a channel of its own (looped or once), a paused one
// is paused there, a stopped or disabled one is silent; each one-shot started since the last
// frame gets a channel of its own and plays to its end unless the source is stopped. Channel volumes follow
// the source's volume (times each one-shot's scale) and its mute, so fades are heard.
class DesktopAudio {
public:
    DesktopAudio();
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    // The mixer is open (on a real device or the dummy one).
    bool Open() const { return open_; }
    void Sync(const std::vector<engine::Handle<engine::AudioSource>>& sources);
    // Seconds of a loaded sound, nothing when it is not loaded.
    std::optional<float> SoundSeconds(const std::string& name) const;
    // Channels sounding now, for tests.
    int PlayingChannels() const;
    // The names of the sounds heard now (paused channels are not), sorted, one per channel.
    std::vector<std::string> SoundingNow() const;

private:
    struct OneShot {
        int channel;
        const Mix_Chunk* chunk;
        float scale;
    };
    struct Sound {
        Mix_Chunk* chunk;
        float seconds;
    };
    struct Mirror {
        const engine::AudioClip* clip = nullptr;
        int channel = -1;
        bool paused = false;
        bool done = false; // the clip played to its end on the mixer
        float lastTime = 0.0f;
        int oneShotsSeen = 0; // the source's one-shot serial already given a channel
        int stopsSeen = 0;
        std::vector<OneShot> oneShots;
        bool seen = false; // found in this frame's sources
    };

    bool OpenDevice();
    void LoadSounds();
    Mix_Chunk* Bind(engine::AudioClip& clip);
    void SyncSource(engine::AudioSource& source, Mirror& mirror);
    void SyncClip(engine::AudioSource& source, Mirror& mirror);
    void SyncOneShots(engine::AudioSource& source, Mirror& mirror);
    static void Silence(Mirror& mirror);

    bool open_ = false;
    std::map<std::string, Sound> sounds_;
    std::set<std::string> unknown_;           // clip names reported once as having no sound
    std::map<std::uint64_t, Mirror> mirrors_; // by source id
};

} // namespace platform
