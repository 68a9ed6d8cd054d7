// Reads and writes MagicaVoxel .vox files: models, their scene-graph placement and the palette.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct VoxVoxel { std::uint8_t x, y, z, colorIndex; };  // file coordinates (z up), colorIndex 1..255

struct VoxModel {
    glm::ivec3 size{0};
    std::vector<VoxVoxel> voxels;
    glm::ivec3 translation{0};
    std::string name;
};

struct VoxScene {
    // In the file's order: model i is the i-th SIZE/XYZI pair.
    std::vector<VoxModel> models;
    // palette[i] is the RGBA (0xAABBGGRR) of colour index i; palette[0] is unused.
    // Holds the default palette when the file has no RGBA chunk.
    std::array<std::uint32_t, 256> palette;
};

// On failure scene is empty and error names what is wrong where (chunk id and byte offset).
struct VoxReadResult { std::optional<VoxScene> scene; std::string error; };

class VoxFile {
public:
    static constexpr int kMaxModels = 100;
    static constexpr int kMaxAxis = 256;

    static VoxReadResult Read(std::span<const std::uint8_t> bytes);
    // The error is prefixed with the file name.
    static VoxReadResult ReadFile(const std::filesystem::path& path);
    // Version 150: MAIN with SIZE/XYZI per model, an nTRN/nGRP/nSHP scene graph carrying each
    // model's translation ("_t") and name ("_name"), one LAYR and the RGBA palette.
    static std::vector<std::uint8_t> Write(const VoxScene& scene);
    static bool WriteFile(const std::filesystem::path& path, const VoxScene& scene, std::string* error);

    static const std::array<std::uint32_t, 256>& DefaultPalette();
};

}  // namespace engine
