// The large own models the benchmarks open: made on demand by tools/scripts/make_test_vox.py, kept for later runs.
#pragma once

#include "catalogue/CatalogueContent.h"
#include "catalogue/TilePictures.h"
#include "core/TypeModel.h"
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class BenchModels {
public:
    // The walls of a tower of exactly `marbles` voxels, none hidden. Its folder is $MT_BENCH_VOX
    // when set (to reuse files made before, or made by hand), else a folder under the temporary
    // directory; a missing file is written by the script. Nothing when the script cannot run.
    static std::optional<std::filesystem::path> WallsFile(int marbles) {
        const char* folder = std::getenv("MT_BENCH_VOX");
        const std::filesystem::path dir = folder != nullptr && *folder != '\0'
                                              ? std::filesystem::path(folder)
                                              : std::filesystem::temp_directory_path() / "mt-bench-vox";
        const std::filesystem::path file = dir / ("walls-" + std::to_string(marbles) + ".vox");
        if (std::filesystem::exists(file)) return file;
        std::filesystem::create_directories(dir);
        const std::filesystem::path script =
            mt::CatalogueContent::FindContentDir(nullptr).parent_path() / "tools" / "scripts" / "make_test_vox.py";
        const std::string command =
            "python3 '" + script.string() + "' '" + file.string() + "' --walls " + std::to_string(marbles);
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(file)) return std::nullopt;
        return file;
    }

    // Whether both tile pictures of every catalogue model have been drawn in the current World.
    static bool PicturesDrawn() {
        for (int i = 0; i < mt::kTypeModelCount; ++i)
            for (const bool full : {true, false})
                if (!engine::Resources::IsLoaded(mt::TilePictures::AssetName(static_cast<mt::TypeModel>(i), full)))
                    return false;
        return true;
    }
};
