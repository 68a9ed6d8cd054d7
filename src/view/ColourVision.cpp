// Dichromat simulation, CIELAB differences and the separation of a palette by small steps apart.
#include "view/ColourVision.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mt {

namespace {

constexpr int kMaxRounds = 400;
constexpr float kStep = 0.01f;        // sRGB units per move of one colour
constexpr float kProbe = 1e-3f;       // sRGB units for the numeric slope
constexpr float kStayWeight = 0.002f; // pull back towards the original, against the push apart

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float FromLinear(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }
glm::vec3 ToLinear(glm::vec3 c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

float LabF(float t) {
    constexpr float kEpsilon = 216.0f / 24389.0f;
    constexpr float kKappa = 24389.0f / 27.0f;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

glm::vec3 LinearToLab(glm::vec3 l) {
    // sRGB primaries to XYZ, then relative to the D65 white.
    const float x = (0.4124564f * l.r + 0.3575761f * l.g + 0.1804375f * l.b) / 0.95047f;
    const float y = 0.2126729f * l.r + 0.7151522f * l.g + 0.0721750f * l.b;
    const float z = (0.0193339f * l.r + 0.1191920f * l.g + 0.9503041f * l.b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

glm::vec3 SimulatedLab(glm::vec3 srgb, Deficiency deficiency) {
    const glm::vec3 seen = glm::clamp(ColourVision::SimulationMatrix(deficiency) * ToLinear(srgb), 0.0f, 1.0f);
    return LinearToLab(seen);
}

// How crowded colour i is, seen as seenI: the squared shortfall of every pair closer than the
// separation.
float Crowding(const std::vector<glm::vec3>& seen, std::size_t i, glm::vec3 seenI) {
    float cost = 0.0f;
    for (std::size_t j = 0; j < seen.size(); ++j) {
        if (j == i) continue;
        const float gap = ColourVision::kSeparation - glm::distance(seenI, seen[j]);
        if (gap > 0.0f) cost += 2.0f * gap * gap;
    }
    return cost;
}

// The crowding plus a pull back towards the colour it started as.
float Cost(const std::vector<glm::vec3>& seen, std::size_t i, glm::vec3 srgb, glm::vec3 home, Deficiency deficiency) {
    const float wander = glm::distance(ColourVision::ToLab(srgb), home);
    return Crowding(seen, i, SimulatedLab(srgb, deficiency)) + kStayWeight * wander * wander;
}

} // namespace

glm::mat3 ColourVision::SimulationMatrix(Deficiency deficiency) {
    // Rows as published; glm is column-major, hence the transpose.
    switch (deficiency) {
    case Deficiency::Protanopia:
        return glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f,
                                        -0.048116f, 1.051998f));
    case Deficiency::Tritanopia:
        return glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f,
                                        0.691367f, 0.303900f));
    case Deficiency::Deuteranopia:
        break;
    }
    return glm::transpose(
        glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f));
}

glm::vec3 ColourVision::Simulate(glm::vec3 srgb, Deficiency deficiency) {
    const glm::vec3 seen = glm::clamp(SimulationMatrix(deficiency) * ToLinear(srgb), 0.0f, 1.0f);
    return {FromLinear(seen.r), FromLinear(seen.g), FromLinear(seen.b)};
}

glm::vec3 ColourVision::ToLab(glm::vec3 srgb) { return LinearToLab(ToLinear(srgb)); }

float ColourVision::DeltaE76(glm::vec3 srgbA, glm::vec3 srgbB) { return glm::distance(ToLab(srgbA), ToLab(srgbB)); }

float ColourVision::SimulatedDeltaE(glm::vec3 srgbA, glm::vec3 srgbB, Deficiency deficiency) {
    return glm::distance(SimulatedLab(srgbA, deficiency), SimulatedLab(srgbB, deficiency));
}

float ColourVision::SmallestDifference(const std::vector<glm::vec3>& palette, Deficiency deficiency) {
    float smallest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < palette.size(); ++i)
        for (std::size_t j = i + 1; j < palette.size(); ++j)
            smallest = std::min(smallest, SimulatedDeltaE(palette[i], palette[j], deficiency));
    return smallest;
}

std::vector<glm::vec3> ColourVision::Separate(const std::vector<glm::vec3>& palette, Deficiency deficiency) {
    std::vector<glm::vec3> out = palette;
    std::vector<glm::vec3> home, seen;
    for (const glm::vec3& c : palette) {
        home.push_back(ToLab(c));
        seen.push_back(SimulatedLab(c, deficiency));
    }
    // Each round moves every crowded colour one small step down its slope of crowding, until no
    // pair is too close.
    for (int round = 0; round < kMaxRounds && SmallestDifference(out, deficiency) < kSeparation; ++round) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            // A colour that crowds nobody stays where it is.
            if (Crowding(seen, i, seen[i]) == 0.0f) continue;
            const float now = Cost(seen, i, out[i], home[i], deficiency);
            glm::vec3 slope(0.0f);
            for (int k = 0; k < 3; ++k) {
                // Probing inwards at the edge of the range, so a channel at 0 or 1 can still move.
                const float probeBy = out[i][k] + kProbe <= 1.0f ? kProbe : -kProbe;
                glm::vec3 probe = out[i];
                probe[k] += probeBy;
                slope[k] = (Cost(seen, i, probe, home[i], deficiency) - now) / probeBy;
            }
            const float length = glm::length(slope);
            if (length == 0.0f) continue;
            out[i] = glm::clamp(out[i] - kStep * slope / length, 0.0f, 1.0f);
            seen[i] = SimulatedLab(out[i], deficiency);
        }
    }
    return out;
}

} // namespace mt
