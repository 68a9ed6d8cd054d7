// Colour distance as the eye sees it: sRGB to CIELAB (D65) and the ΔE between two colours.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace mt {

class CieLab {
public:
    static glm::vec3 FromRgb(std::uint32_t rgb); // 0xRRGGBB -> (L, a, b)
    static std::uint32_t ToRgb(glm::vec3 lab);   // clamped to the sRGB cube
    // CIE76: the distance in CIELAB; 2.3 is about the smallest difference anyone notices.
    static float DeltaE(glm::vec3 a, glm::vec3 b);
};

} // namespace mt
