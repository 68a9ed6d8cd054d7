// sRGB <-> CIELAB under the D65 white point.
#include "catalogue/CieLab.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace mt {

namespace {

// Converts packed RGB colours to CIELAB and back by way of linear light and XYZ, and measures how
// far apart two Lab colours lie. Both directions share the white point and the matrix, and each
// curve has its inverse beside it, so a change to one needs the matching change in the other.
constexpr glm::vec3 kWhite(0.95047f, 1.0f, 1.08883f);

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToGamma(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }
float LabF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }
// Cubing f gives back t, so the branch is chosen at the same limit as in LabF.
float LabFInverse(float f) { return f * f * f > 0.008856f ? f * f * f : (f - 16.0f / 116.0f) / 7.787f; }

// Columns, as glm stores them: the sRGB primaries in XYZ.
const glm::mat3 kRgbToXyz(0.4124f, 0.2126f, 0.0193f, 0.3576f, 0.7152f, 0.1192f, 0.1805f, 0.0722f, 0.9505f);

} // namespace

glm::vec3 CieLab::FromRgb(std::uint32_t rgb) {
    const glm::vec3 srgb(static_cast<float>((rgb >> 16) & 0xFFu), static_cast<float>((rgb >> 8) & 0xFFu),
                         static_cast<float>(rgb & 0xFFu));
    const glm::vec3 linear(ToLinear(srgb.r / 255.0f), ToLinear(srgb.g / 255.0f), ToLinear(srgb.b / 255.0f));
    const glm::vec3 xyz = kRgbToXyz * linear / kWhite;
    const glm::vec3 f(LabF(xyz.x), LabF(xyz.y), LabF(xyz.z));
    // White, 0xFFFFFF, has all three f values near 1, which gives about (100, 0, 0).
    return {116.0f * f.y - 16.0f, 500.0f * (f.x - f.y), 200.0f * (f.y - f.z)};
}

std::uint32_t CieLab::ToRgb(glm::vec3 lab) {
    const float fy = (lab.x + 16.0f) / 116.0f;
    const glm::vec3 xyz =
        glm::vec3(LabFInverse(fy + lab.y / 500.0f), LabFInverse(fy), LabFInverse(fy - lab.z / 200.0f)) * kWhite;
    const glm::vec3 linear = glm::inverse(kRgbToXyz) * xyz;
    std::uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        // Lab can describe colours outside sRGB; clamping keeps each channel within its 8 bits.
        const float c = glm::clamp(ToGamma(glm::clamp(linear[i], 0.0f, 1.0f)), 0.0f, 1.0f);
        // Red goes in first and is shifted twice, ending in the top byte.
        rgb = rgb << 8 | static_cast<std::uint32_t>(std::lround(c * 255.0f));
    }
    return rgb;
}

// Straight-line distance: (50, 3, 4) and (50, 0, 0) are 5 apart.
float CieLab::DeltaE(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b); }

} // namespace mt
