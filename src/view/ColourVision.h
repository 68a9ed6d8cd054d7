// Colour-vision deficiencies: how a colour looks to a dichromat, colour differences, and palettes that keep every
// colour apart for one.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace mt {

enum class Deficiency { Deuteranopia, Protanopia, Tritanopia };

// Simulation after Machado, Oliveira and Fernandes (2009), severity 1.0: a 3x3 matrix on linear
// RGB, results clamped to the displayable range. Differences are CIE76 (Euclidean distance in
// CIELAB, D65 white), on sRGB colours given as 0 to 1 per channel.
class ColourVision {
public:
    // The simulated colours of a palette stay at least this far apart once separated; the margin
    // over the 10 a player needs covers rounding on the way to the screen.
    static constexpr float kSeparation = 12.0f;
    static constexpr float kNeeded = 10.0f;

    static glm::mat3 SimulationMatrix(Deficiency deficiency);
    // How the colour looks to a viewer with the deficiency, as an sRGB colour.
    static glm::vec3 Simulate(glm::vec3 srgb, Deficiency deficiency);
    static glm::vec3 ToLab(glm::vec3 srgb);
    static float DeltaE76(glm::vec3 srgbA, glm::vec3 srgbB);
    // The difference a viewer with the deficiency sees.
    static float SimulatedDeltaE(glm::vec3 srgbA, glm::vec3 srgbB, Deficiency deficiency);

    // A palette whose colours, seen with the deficiency, are pairwise at least kSeparation apart,
    // each as near its original (as everyone else sees it) as that allows. Colours already far
    // enough apart from all others stay as they are. The same input always gives the same
    // output.
    static std::vector<glm::vec3> Separate(const std::vector<glm::vec3>& palette, Deficiency deficiency);
    // The smallest simulated difference between any two colours of the list (infinity for
    // fewer than two).
    static float SmallestDifference(const std::vector<glm::vec3>& palette, Deficiency deficiency);
};

} // namespace mt
