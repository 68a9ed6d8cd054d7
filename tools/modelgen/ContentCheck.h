// Reads a written model back and measures it against the rules the game's content keeps.
#pragma once

#include "engine/resources/VoxFile.h"

#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace modelgen {

struct PlacedMarble {
    glm::ivec3 position; // file coordinates, z up
    std::uint8_t colour;
};

struct ModelReport {
    std::string name;
    int parts = 0;
    int marbles = 0;
    std::vector<int> coloursPerPart;
    std::vector<std::string> problems;
};

class ContentCheck {
public:
    static constexpr int kMinParts = 3;
    static constexpr int kMaxParts = 12;
    static constexpr int kMinMarbles = 600;
    static constexpr int kMaxMarbles = 6000;
    static constexpr int kBigMinMarbles = 10000; // the one big model, for scale
    static constexpr int kBigMaxMarbles = 14000;
    static constexpr int kMinColours = 2;
    static constexpr int kMaxColours = 10;

    // Every voxel of the scene where the game puts its marble (translation + v - size / 2).
    static std::vector<std::vector<PlacedMarble>> PlaceParts(const engine::VoxScene& scene);
    // A model above kMaxMarbles must be `allowBig` and within the big model's range.
    static ModelReport Check(const std::filesystem::path& file, int paletteColours, bool allowBig);
    static void PrintTable(const std::vector<ModelReport>& reports);

private:
    static void CheckParts(const std::vector<std::vector<PlacedMarble>>& parts, int paletteColours,
                           ModelReport& report);
    static int CountBuried(const std::vector<std::vector<PlacedMarble>>& parts);
};

} // namespace modelgen
