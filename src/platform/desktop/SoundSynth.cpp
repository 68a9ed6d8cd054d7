// Additive synthesis of the effect clips (glassy marble knocks, a click, a bell arpeggio) and a soft music loop.
#include "platform/desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace platform {

namespace {

// Computes each named clip from arithmetic alone and returns it as 16-bit mono samples, which
// ToWav can pack into a file image. Make finds the name in the recipe table and runs its function,
// which layers tones and noise in a float buffer. Layers may add up beyond 1 on the way; each
// recipe ends in Normalize, which sets the final peak before ToPcm converts. The noise seed is
// fixed, so a clip comes out the same at each call.
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A decaying sine partial: frequency, starting level, decay time constant in seconds.
struct Partial {
    float frequency;
    float level;
    float decay;
};

using Buffer = std::vector<float>;

Buffer Silence(float seconds) { return Buffer(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f); }

// One partial as a rotating phasor whose length decays: a multiply per sample instead of a sine
// and an exponential.
struct Voice {
    // (re, im) is the phasor, (turnRe, turnIm) the rotation for one sample and fade its shrink
    // factor. After decay * kRate samples the fades multiply to exp(-1), so a level of 0.5 is down
    // to about 0.18.
    float re, im, turnRe, turnIm, fade;
    // Starting at (0, level) makes the first value 0, so the tone sets in without a jump.
    explicit Voice(const Partial& p)
        : re(0.0f), im(p.level), turnRe(std::cos(kTwoPi * p.frequency / kRate)),
          turnIm(std::sin(kTwoPi * p.frequency / kRate)), fade(std::exp(-1.0f / (p.decay * kRate))) {}
    float Next() {
        const float value = re;
        // Kept apart from re because the next line still needs the old value.
        const float nextRe = (re * turnRe - im * turnIm) * fade;
        im = (re * turnIm + im * turnRe) * fade;
        re = nextRe;
        return value;
    }
};

// Adds a struck tone at `start` seconds; with wrap, what runs past the end continues at the start,
// so a loop's last notes ring on into its first bar.
void Strike(Buffer& out, float start, const std::vector<Partial>& partials, float attack, bool wrap = false) {
    const std::size_t n = out.size();
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    float longest = 0.0f;
    for (const Partial& p : partials)
        longest = std::max(longest, p.decay);
    // Five time constants of the slowest partial: exp(-5) is about 0.007, so less than one percent
    // of its level is cut off. A decay of 0.25 s gives 1.25 s of tone.
    const auto length = static_cast<std::size_t>(longest * 5.0f * kRate);
    std::vector<Voice> voices(partials.begin(), partials.end());
    // At least one sample, so an attack of 0 doesn't divide by zero.
    const float attackSamples = std::max(attack * kRate, 1.0f);
    for (std::size_t i = 0; i < length; ++i) {
        std::size_t at = first + i;
        // In the music the last pad chord starts at 12 s and lasts 5 * 1.6 = 8 s in a 16 s buffer,
        // so its final 4 s are added to the first 4 s of the loop.
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        float v = 0.0f;
        for (Voice& voice : voices)
            v += voice.Next();
        out[at] += std::min(static_cast<float>(i) / attackSamples, 1.0f) * v;
    }
}

// A short burst of fixed-seed noise, smoothed, for the tick at the start of a knock.
void Noise(Buffer& out, float seconds, float level) {
    std::uint32_t state = 0x9E3779B9u;
    float smooth = 0.0f;
    const auto count = std::min(out.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < count; ++i) {
        // Relies on unsigned arithmetic wrapping at 32 bits.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; scaling puts them between -1 and just below 1.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // A simple low-pass: each sample moves 35 percent of the way to the new value, which dulls
        // the hiss.
        smooth += (white - smooth) * 0.35f;
        const float t = static_cast<float>(i) / kRate;
        // The time constant is a quarter of the burst, so the noise is down to about exp(-4), or
        // 0.018, where it stops.
        out[i] += level * smooth * std::exp(-t / (seconds * 0.25f));
    }
}

void FadeOut(Buffer& out, float seconds) {
    const auto count = std::min(out.size(), static_cast<std::size_t>(seconds * kRate));
    // Counts back from the end: with a count of 4 the last sample is multiplied by 0, the ones
    // before it by 0.25, 0.5 and 0.75.
    for (std::size_t i = 0; i < count; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
}

void Normalize(Buffer& out, float peak) {
    float top = 0.0f;
    for (float v : out)
        top = std::max(top, std::abs(v));
    // A silent buffer stays as it is, which avoids a division by zero. Otherwise quiet buffers are
    // raised to the peak just as loud ones are lowered.
    if (top <= 0.0f) return;
    for (float& v : out)
        v *= peak / top;
}

// Glass on glass: high inharmonic partials that die fast over a small low thump.
Buffer Knock(float pitch, float seconds) {
    Buffer out = Silence(seconds);
    Strike(out, 0.0f,
           {{2150.0f * pitch, 0.5f, 0.030f},
            {3420.0f * pitch, 0.35f, 0.018f},
            {5310.0f * pitch, 0.2f, 0.010f},
            {190.0f * pitch, 0.45f, 0.020f}},
           0.0008f);
    // Added before Normalize, so tick and tone keep their proportion.
    Noise(out, 0.012f, 0.25f);
    FadeOut(out, 0.02f);
    Normalize(out, 0.8f);
    return out;
}

Buffer Click() {
    Buffer out = Silence(0.07f);
    Strike(out, 0.0f, {{2400.0f, 0.6f, 0.008f}, {1200.0f, 0.3f, 0.012f}}, 0.0005f);
    Noise(out, 0.006f, 0.3f);
    FadeOut(out, 0.01f);
    Normalize(out, 0.7f);
    return out;
}

// The upper partials are weaker and die sooner, so a note starts bright and mellows. Bell(440,
// 0.6, 0.25) gives 440 Hz at 0.6, 880 Hz at 0.18 and 1214.4 Hz at 0.12.
std::vector<Partial> Bell(float frequency, float level, float decay) {
    return {{frequency, level, decay},
            {frequency * 2.0f, level * 0.3f, decay * 0.5f},
            {frequency * 2.76f, level * 0.2f, decay * 0.3f}};
}

// A rising arpeggio that lands on a ringing chord.
Buffer Win() {
    Buffer out = Silence(1.8f);
    const float notes[] = {523.25f, 659.26f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        Strike(out, 0.11f * static_cast<float>(i), Bell(notes[i], 0.6f, 0.25f), 0.003f);
    for (float f : notes)
        Strike(out, 0.5f, Bell(f, 0.35f, 0.45f), 0.01f);
    // The chord starts at 0.5 s and would ring for 2.25 s, well past the 1.8 s buffer; the fade
    // keeps that cut from clicking.
    FadeOut(out, 0.3f);
    Normalize(out, 0.8f);
    return out;
}

// A soft hum sweeping upwards, trembling, for the magnet.
Buffer Magnet() {
    Buffer out = Silence(1.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The phase is summed sample by sample because the frequency changes: 220 Hz at the start,
        // 315 Hz at half a second, close to 600 Hz at the end.
        phase += kTwoPi * (220.0f + 380.0f * t * t) / kRate;
        const float tremolo = 0.75f + 0.25f * std::sin(kTwoPi * 9.0f * t);
        // Rises over 80 ms and falls from 0.7 s on. The 1.0f is the clip's length in seconds and
        // has to change with the Silence call above.
        const float envelope = std::min(t / 0.08f, 1.0f) * std::min((1.0f - t) / 0.3f, 1.0f);
        out[i] = envelope * tremolo * (std::sin(phase) + 0.3f * std::sin(2.0f * phase));
    }
    Normalize(out, 0.6f);
    return out;
}

// Twelve semitones double the frequency: Note(12) is 880 Hz, Note(-12) is 220 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::exp2(static_cast<float>(semitonesFromA4) / 12.0f); }

// Four gentle chords, two seconds a beat pair, with a plucked arpeggio over a held pad.
Buffer Music() {
    constexpr float kChord = 4.0f;
    constexpr float kStep = 0.25f;
    Buffer out = Silence(kChord * 4.0f);
    // Cmaj7, Am7, Fmaj7, G6 in semitones from A4.
    const std::vector<std::vector<int>> chords = {
        {-9, -5, -2, 2}, {-12, -9, -5, -2}, {-16, -12, -9, -5}, {-14, -10, -7, -3}};
    const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const float start = kChord * static_cast<float>(c);
        // The pad puts its stronger partial an octave below the chord note, and the slow 0.4 s
        // attack makes it swell.
        for (int note : chords[c])
            Strike(out, start, {{Note(note - 12), 0.12f, 1.6f}, {Note(note), 0.05f, 1.0f}}, 0.4f, true);
        for (int s = 0; s < 16; ++s) {
            // Sixteen steps of 0.25 s fill the 4 s chord, the second eight an octave higher. For
            // the first chord, step 9 takes pattern entry 1, so -5 + 12 = 7.
            const int note = chords[c][static_cast<std::size_t>(pattern[s % 8])] + (s >= 8 ? 12 : 0);
            Strike(out, start + kStep * static_cast<float>(s), Bell(Note(note), 0.09f, 0.22f), 0.004f, true);
        }
    }
    // No FadeOut here: it would leave a dip at the seam where the loop restarts.
    Normalize(out, 0.45f);
    return out;
}

using Recipe = std::function<Buffer()>;

// The table holds functions, not audio, so listing the names renders nothing.
const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static const std::vector<std::pair<std::string, Recipe>> recipes = {
        {"BallImpact1", [] { return Knock(1.0f, 0.25f); }},
        {"BallImpact2", [] { return Knock(1.12f, 0.25f); }},
        {"BallImpact3", [] { return Knock(0.86f, 0.3f); }},
        {"Win", Win},
        {"BGMagnet", Magnet},
        {"Click", Click},
        {"Music", Music},
    };
    return recipes;
}

std::vector<std::int16_t> ToPcm(const Buffer& in) {
    std::vector<std::int16_t> out(in.size());
    std::transform(in.begin(), in.end(), out.begin(), [](float v) {
        // Clamped first, since a larger value would not fit 16 bits. 0.8 becomes 26214 and -1
        // becomes -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

// Lowest byte first, as WAV requires: 0x0102 in two bytes is written as 02, 01.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters without a terminator, hence the trailing space in "fmt ".
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

const std::vector<std::string>& SoundSynth::ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : Recipes())
            out.push_back(name);
        return out;
    }();
    return names;
}

// Renders the clip anew on each call; an unknown name gives nullopt.
std::optional<SynthClip> SoundSynth::Make(std::string_view name) {
    for (const auto& [recipeName, recipe] : Recipes())
        if (recipeName == name) return SynthClip{recipeName, kSampleRate, ToPcm(recipe())};
    return std::nullopt;
}

std::vector<std::uint8_t> SoundSynth::ToWav(const SynthClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The size leaves out the 8 bytes of tag and size themselves: 1000 samples are 2000 data
    // bytes, 2036 here and 2044 in all.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, rate, 4);
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three depend
    // on 16-bit mono.
    Put(out, rate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    // The cast keeps a negative sample's bit pattern, so -2 is written as FE, FF.
    for (std::int16_t s : clip.samples)
        Put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

} // namespace platform
