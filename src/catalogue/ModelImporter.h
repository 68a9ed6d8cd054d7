// Turns a MagicaVoxel .vox file into a prepared model template: one part per model of the file, one marble per voxel.
#pragma once

#include "catalogue/CatalogueLimits.h"
#include "core/TypeModel.h"
#include "core/TypePart.h"
#include "engine/resources/VoxFile.h"

#include <glm/gtc/type_precision.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace mt {

class ModelImporter {
public:
    // One voxel is one marble, a cell of the model's grid; the grid is scaled so that the
    // model's longest side is CatalogueLimits::kStandardSize. Each part rests at the height of
    // its lowest marble, so parts stand where they stand in the file and the camera can follow
    // them; the marbles are placed relative to that rest position.
    static constexpr int kMaxParts = kTypePartCount;
    static constexpr int kMaxNumbersPerPart = CatalogueLimits::kBucketRowLength;

    // The marble size (cell side, in model units) of a model whose longest side is that many cells.
    static float CellSize(long long longestSideCells);

    // What a file holds, part by part in file order (which is the colouring order).
    struct Summary {
        std::vector<int> marblesPerPart;
        std::vector<std::vector<int>> numbersPerPart; // the distinct colour numbers, ascending
        int Marbles() const;
    };

    // A scene that passed the checks, with its summary, or what is wrong where.
    struct Checked {
        std::optional<engine::VoxScene> scene;
        Summary summary;
        std::string error;
    };

    // The content rules on top of the reader's own: 1 to kMaxParts parts, no part without a
    // voxel, every colour number below paletteSize, at most kMaxNumbersPerPart numbers per part,
    // no two marbles in one place, the whole model within 256 voxels per axis. Empty when the
    // scene keeps them all; otherwise the first problem, naming the part and voxel.
    static std::string Check(const engine::VoxScene& scene, int paletteSize, Summary* summary = nullptr);
    // Reads the file and checks it; errors start with the file's path.
    static Checked Read(const std::filesystem::path& file, int paletteSize);

    // The scene checked against the shared materials asset's palette, then built into a
    // template named after the type and prepared for play (ModelController::SetUpCompoment).
    // nullptr, with error set, when a check or the preparation fails.
    static engine::GameObject* Build(const engine::VoxScene& scene, TypeModel type, std::string* error);
    // Read, check and build; nullptr (error set, starting with the file's path) on any failure.
    static engine::GameObject* Import(const std::filesystem::path& file, TypeModel type, std::string* error);

    // Where a voxel's marble stands in the game's grid (y up): file (x, y, z) -> (x, z, y), after
    // MagicaVoxel's placement of the model at its translation (centred on its box). The file's
    // viewer looks along +y at the front face, the game's camera along +z, so the front stays
    // the front and x stays to the right. 64 bits: a translation may be any 32-bit value.
    static glm::i64vec3 GridPosition(const engine::VoxModel& model, const engine::VoxVoxel& voxel);
};

} // namespace mt
