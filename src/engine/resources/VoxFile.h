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

struct VoxVoxel {
    std::uint8_t x, y, z, colorIndex;
}; // file coordinates (z up), colorIndex 1..255

struct VoxModel {
    glm::ivec3 size{0};
    std::vector<VoxVoxel> voxels;
    // Sum of the "_t" of frame 0 of every transform from the scene root down to the model's shape,
    // anchored, as MagicaVoxel does, at the centre of the model's box; 0 when no shape shows it.
    glm::ivec3 translation{0};
    // "_name" of the innermost named transform above the model's shape.
    std::string name;
};

struct VoxScene {
    // In the file's order: model i is the i-th SIZE/XYZI pair.
    std::vector<VoxModel> models;
    // palette[i] is the RGBA (0xAABBGGRR) of colour index i; palette[0] is unused.
    // Holds the default palette when the file has no RGBA chunk.
    std::array<std::uint32_t, 256> palette{};
};

// On failure scene is empty and error names what is wrong where (chunk id and byte offset).
struct VoxReadResult {
    std::optional<VoxScene> scene;
    std::string error;
};

class VoxFile {
public:
    static constexpr int kMaxModels = 100;
    static constexpr int kMaxAxis = 256;

    // Refuses, never crashes on, anything malformed: sizes that disagree, truncation, voxels outside
    // their model or of colour 0, more than kMaxModels models or kMaxAxis per axis, scene-graph
    // references to nothing, nodes with two parents and cycles.
    static VoxReadResult Read(std::span<const std::uint8_t> bytes);
    // The error is prefixed with the file name.
    static VoxReadResult ReadFile(const std::filesystem::path& path);
    // Version 150: MAIN with SIZE/XYZI per model, an nTRN/nGRP/nSHP scene graph carrying each
    // model's translation ("_t") and name ("_name"), one LAYR and the RGBA palette. Writes the
    // scene as given: one that breaks the limits above will not read back.
    static std::vector<std::uint8_t> Write(const VoxScene& scene);
    static bool WriteFile(const std::filesystem::path& path, const VoxScene& scene, std::string* error);

    static const std::array<std::uint32_t, 256>& DefaultPalette();
};

} // namespace engine
