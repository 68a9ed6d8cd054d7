// Mixer device, synthesised sounds and the per-frame mirror of audio sources onto channels.
#include "platform/desktop/DesktopAudio.h"

#include "platform/desktop/SdlDrivers.h"
#include "platform/desktop/SoundSynth.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Opens the mixer, loads the synthesised sounds, and on each Sync reconciles mixer channels with
// the audio sources. A mirror per source id remembers the channel, clip, time and counters last
// seen, so changes are found by comparing the source with its mirror. Sync marks the mirrors
// unseen, updates those whose source is present, then silences and drops the rest. When the device
// doesn't open, open_ stays false, no sounds are loaded and Sync returns at once.
constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
constexpr float kRestartSlack = 0.05f; // a clip's time falling back by more than this is a new play

// Maps 0..1 onto the mixer's 0..128 with rounding: 0.5 gives 64, and 1.7 is clamped to 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool StartMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) == 0) return true;
    // Balances the init above, so that a second attempt initialises audio afresh and picks up a
    // changed driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool Sounding(int channel, const Mix_Chunk* chunk) {
    // The mixer hands finished channels to other sounds, so the chunk must match too. The sign
    // test comes first because Mix_Playing(-1) counts all channels instead of asking about one.
    return channel >= 0 && Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk;
}

// The synthesis takes a moment: it is done once per process, however often the mixer opens.
const std::vector<std::uint8_t>& WavOf(const std::string& name) {
    // Inserting into a std::map leaves existing entries where they are, so references returned
    // earlier stay valid.
    static std::map<std::string, std::vector<std::uint8_t>> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, SoundSynth::ToWav(*SoundSynth::Make(name))).first;
    return it->second;
}

} // namespace

DesktopAudio::DesktopAudio() {
    open_ = OpenDevice();
    if (!open_) return;
    Mix_AllocateChannels(kChannels);
    LoadSounds();
}

DesktopAudio::~DesktopAudio() {
    if (!open_) return;
    // Channels are halted before their chunks are freed, and chunks are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : sounds_)
        Mix_FreeChunk(sound.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool DesktopAudio::OpenDevice() {
    SdlDrivers::ChooseSound();
    if (StartMixer()) {
        engine::Log::Info("Sound on the {} driver", SDL_GetCurrentAudioDriver());
        return true;
    }
    // Copied now, because the second attempt can overwrite SDL's error text.
    const std::string why = SDL_GetError();
    // The dummy driver consumes sound in real time, so everything times as with a sound card.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (StartMixer()) {
        engine::Log::Info("No sound device ({}): playing silently", why);
        return true;
    }
    engine::Log::Warn("No sound device ({}), and no silent one either: sound is off", why);
    return false;
}

void DesktopAudio::LoadSounds() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Uses the format the device really opened with, since loading converts chunks to it. At 44100
    // Hz, stereo, 16 bit this is 44100 * 2 * 2 = 176400, so a chunk of 88200 bytes lasts 0.5 s. A
    // failed query leaves zeros, and the loop then skips each sound instead of dividing by zero.
    const int bytesPerSecond = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    for (const std::string& name : SoundSynth::ClipNames()) {
        const std::vector<std::uint8_t>& wav = WavOf(name);
        // The final 1 makes the mixer close the SDL_RWops; the WAV bytes stay with WavOf's cache.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk == nullptr || bytesPerSecond <= 0) {
            engine::Log::Warn("Sound {} does not load: {}", name, Mix_GetError());
            if (chunk != nullptr) Mix_FreeChunk(chunk);
            continue;
        }
        sounds_.emplace(name, Sound{chunk, static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSecond)});
    }
}

std::optional<float> DesktopAudio::SoundSeconds(const std::string& name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return std::nullopt;
    return it->second.seconds;
}

int DesktopAudio::PlayingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

std::vector<std::string> DesktopAudio::SoundingNow() const {
    std::vector<std::string> names;
    if (!open_) return names;
    for (int channel = 0; channel < kChannels; ++channel) {
        // Mix_Playing also counts paused channels, hence the second test.
        if (Mix_Playing(channel) == 0 || Mix_Paused(channel) != 0) continue;
        const Mix_Chunk* chunk = Mix_GetChunk(channel);
        for (const auto& [name, sound] : sounds_)
            if (sound.chunk == chunk) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

Mix_Chunk* DesktopAudio::Bind(engine::AudioClip& clip) {
    auto it = sounds_.find(clip.name);
    if (it == sounds_.end()) {
        if (unknown_.insert(clip.name).second) engine::Log::Warn("No sound for the clip {}", clip.name);
        return nullptr;
    }
    clip.length = it->second.seconds;
    return it->second.chunk;
}

void DesktopAudio::Sync(const std::vector<engine::Handle<engine::AudioSource>>& sources) {
    if (!open_) return;
    for (auto& [key, mirror] : mirrors_)
        mirror.seen = false;
    for (const auto& handle : sources) {
        engine::AudioSource* source = handle.Get();
        if (source == nullptr) continue;
        const auto [it, fresh] = mirrors_.try_emplace(source->Id().Key());
        Mirror& mirror = it->second;
        // A source met for the first time (or again, after it was away) brings its past: only
        // what it still counts as sounding is played.
        if (fresh) {
            // Stops made before this meeting are not news. With 5 one-shots counted, 2 still
            // sounding and the last stop at 0, max(0, 5 - 2) = 3 is taken as seen, so serials 4
            // and 5 play; a last stop at 4 would leave only 5.
            mirror.stopsSeen = source->StopCount();
            mirror.oneShotsSeen =
                std::max(source->StoppedAtOneShot(), source->OneShotCount() - source->SoundingOneShots());
        }
        mirror.seen = true;
        SyncSource(*source, mirror);
    }
    // Sources that went away fall silent.
    for (auto it = mirrors_.begin(); it != mirrors_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        Silence(it->second);
        it = mirrors_.erase(it);
    }
}

void DesktopAudio::SyncSource(engine::AudioSource& source, Mirror& mirror) {
    SyncClip(source, mirror);
    SyncOneShots(source, mirror);
    // Volumes are set after both syncs so that a channel started in this pass gets its own level
    // at once, not the one its previous sound left behind.
    const float volume = source.Mute() ? 0.0f : source.Volume();
    if (mirror.channel >= 0) Mix_Volume(mirror.channel, MixVolume(volume));
    for (const OneShot& shot : mirror.oneShots)
        Mix_Volume(shot.channel, MixVolume(volume * shot.scale));
}

void DesktopAudio::SyncClip(engine::AudioSource& source, Mirror& mirror) {
    engine::AudioClip* clip = source.Clip().get();
    Mix_Chunk* chunk = clip != nullptr ? Bind(*clip) : nullptr;
    // With lastTime at 1.20, a time of 0.10 is a restart, while 1.17 is within the slack. Looping
    // sources are left out because their time falls back at every wrap.
    const bool restarted = !source.Loop() && source.Time() + kRestartSlack < mirror.lastTime;
    mirror.lastTime = source.Time();
    if (!source.IsPlaying() || chunk == nullptr) {
        // Without this reset, a clip that had played through would stay silent when the source
        // plays it again.
        mirror.done = false;
        if (mirror.channel < 0) return;
        // Stopped sources are rewound; paused ones keep their place.
        if (source.Time() > 0.0f && clip == mirror.clip) {
            Mix_Pause(mirror.channel);
            mirror.paused = true;
            return;
        }
        Mix_HaltChannel(mirror.channel);
        mirror.channel = -1;
        return;
    }
    const bool same = mirror.clip == clip && !restarted;
    // Played through already: the source will notice its end within a frame or so.
    if (same && mirror.done) return;
    if (same && mirror.channel >= 0) {
        // A paused channel still counts as sounding, so failing here means the clip ended or the
        // channel went to another sound. Setting done keeps the next Sync from starting the clip
        // over.
        if (!Sounding(mirror.channel, chunk)) {
            mirror.channel = -1;
            mirror.done = true;
            return;
        }
        if (mirror.paused) Mix_Resume(mirror.channel);
        mirror.paused = false;
        return;
    }
    if (mirror.channel >= 0) Mix_HaltChannel(mirror.channel);
    mirror.clip = clip;
    mirror.paused = mirror.done = false;
    // Loop count -1 repeats without end and 0 plays once. If no channel is free the result is -1
    // with done unset, so the next Sync tries again from the clip's beginning.
    mirror.channel = Mix_PlayChannel(-1, chunk, source.Loop() ? -1 : 0);
}

void DesktopAudio::SyncOneShots(engine::AudioSource& source, Mirror& mirror) {
    // Finished shots go first; otherwise the halts and volume changes that follow could hit a
    // channel now carrying another sound.
    std::erase_if(mirror.oneShots, [](const OneShot& shot) { return !Sounding(shot.channel, shot.chunk); });
    if (source.StopCount() != mirror.stopsSeen) {
        mirror.stopsSeen = source.StopCount();
        for (const OneShot& shot : mirror.oneShots)
            Mix_HaltChannel(shot.channel);
        mirror.oneShots.clear();
        // One-shots up to the stop are skipped, later ones still play: with 3 seen, a stop at 4
        // and a new start 5, only 5 gets a channel.
        mirror.oneShotsSeen = std::max(mirror.oneShotsSeen, source.StoppedAtOneShot());
    }
    // Every one-shot since the last look gets a channel of its own: a frame may start several
    // different sounds (a win and a click), and each is heard.
    for (const engine::AudioSource::OneShotStart& start : source.RecentOneShots()) {
        if (start.serial <= mirror.oneShotsSeen) continue;
        Mix_Chunk* chunk = start.clip ? Bind(*start.clip) : nullptr;
        if (chunk == nullptr) continue;
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (Sounding(channel, chunk)) mirror.oneShots.push_back({channel, chunk, start.volumeScale});
    }
    // Moves past every start, including those without a sound or a free channel, so a missed
    // one-shot isn't played late.
    mirror.oneShotsSeen = source.OneShotCount();
}

void DesktopAudio::Silence(Mirror& mirror) {
    // The guard matters: Mix_HaltChannel(-1) would stop every channel, not none.
    if (mirror.channel >= 0) Mix_HaltChannel(mirror.channel);
    for (const OneShot& shot : mirror.oneShots)
        Mix_HaltChannel(shot.channel);
    mirror.channel = -1;
    mirror.oneShots.clear();
}

} // namespace platform
