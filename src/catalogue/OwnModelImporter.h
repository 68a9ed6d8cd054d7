// Turns a player's own .vox file or picture into a model scene the template preparation accepts.
#pragma once

#include "engine/resources/VoxFile.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mt {

// One voxel of the merged source, in the game's grid (y up), with its own colour.
struct SourceVoxel {
    glm::ivec3 grid;
    std::uint32_t rgb; // 0xRRGGBB
    int group;         // the file's model it came from; 0 for a picture
};

// What an import made, or why it made nothing.
struct OwnModelImport {
    // Parts in colouring order (lowest first); voxel colour indices are palette numbers. Each
    // part's box is the whole model's, so every voxel keeps its grid position.
    std::optional<engine::VoxScene> scene;
    std::string error;
    int sourceVoxels = 0;            // before hollowing
    int marbles = 0;                 // kept
    int dropped = 0;                 // interior voxels no one can see
    std::vector<std::string> merges; // one line per part whose colours were merged

    // "12 parts, 2,168 marbles (5,832 interior voxels dropped); ..." for the console and screen.
    std::string Report() const;
};

// The rules a player's file goes through, so that anything a voxel editor or a camera makes
// plays like a catalogue model: every model of a .vox merged; colours mapped to the nearest
// palette colour in CIELAB; interior voxels dropped; parts by height; at most
// kMaxNumbersPerPart colour numbers per part. Pure: no scene or store is touched.
class OwnModelImporter {
public:
    static constexpr int kMaxMarbles = 200000;
    static constexpr int kMaxNumbersPerPart = 10;
    static constexpr int kMinBands = 3;
    static constexpr int kMaxBands = 12;
    static constexpr int kMarblesPerBand = 1000; // a band count grows by one per this many marbles
    static constexpr int kMaxParts = 100;
    static constexpr int kMaxAxis = 256;
    static constexpr int kPictureColours = 24;
    static constexpr int kPictureSide = 64; // long side, in marbles
    static constexpr int kPictureDepth = 2;

    // palette[n] is the colour of number n (0xRRGGBB); number 0 is the neutral look and is
    // never given to a marble.
    static OwnModelImport FromVox(std::span<const std::uint8_t> bytes, const std::vector<std::uint32_t>& palette);
    static OwnModelImport FromPicture(std::span<const std::uint8_t> bytes, const std::vector<std::uint32_t>& palette);
    // By content: "VOX " starts a .vox, PNG and JPEG signatures a picture; errors start with the path.
    static OwnModelImport FromFile(const std::filesystem::path& file, const std::vector<std::uint32_t>& palette);
    // The shared rules after the source is read: hollowing, limit, colours, parts.
    static OwnModelImport FromVoxels(std::vector<SourceVoxel> voxels, bool byGroup,
                                     const std::vector<std::uint32_t>& palette);

    static bool IsPictureFile(const std::filesystem::path& file);
    static bool IsModelFile(const std::filesystem::path& file); // a .vox or a picture, by extension
};

} // namespace mt
