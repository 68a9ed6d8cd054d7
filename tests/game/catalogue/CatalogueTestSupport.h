// Helpers for the catalogue tests: a captured log, small .vox scenes, and a world with a palette registered.
#pragma once

#include "catalogue/CatalogueContent.h"
#include "catalogue/Palette.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/VoxFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mt::testing {

using mttest::LogCapture;

inline engine::VoxModel VoxPart(glm::ivec3 size, std::vector<engine::VoxVoxel> voxels,
                                glm::ivec3 translation = glm::ivec3(0), std::string name = {}) {
    engine::VoxModel model;
    model.size = size;
    model.voxels = std::move(voxels);
    model.translation = translation;
    model.name = std::move(name);
    return model;
}

inline engine::VoxScene VoxSceneOf(std::vector<engine::VoxModel> parts) {
    engine::VoxScene scene;
    scene.models = std::move(parts);
    scene.palette = engine::VoxFile::DefaultPalette();
    return scene;
}

// "#RRGGBB" entries of a grey ramp: distinct, and enough for the scenes the tests build.
inline std::string PaletteJson(int colours) {
    std::string list;
    for (int n = 0; n < colours; ++n) {
        const std::string grey = fmt::format("{:02X}", n * 2);
        list += fmt::format("{}\"#{}{}{}\"", n == 0 ? "" : ", ", grey, grey, grey);
    }
    return "{\"colors\": [" + list + "], \"white_default\": \"#F0F0F0\", \"black_default\": \"#101010\"}";
}

// A fresh world with a pivot template and, unless told otherwise, a materials asset of
// kPaletteSize colours, registered the way the game registers them.
class CatalogueWorld : public ::testing::Test {
protected:
    static constexpr int kPaletteSize = 16;

    CatalogueWorld() {
        engine::Resources::Clear();
        engine::Resources::RegisterTemplate("MiddleToRotate",
                                            [] { return engine::GameObject::CreateTemplate("MiddleToRotate"); });
    }
    ~CatalogueWorld() override { engine::Resources::Clear(); }

    void RegisterPalette(int colours = kPaletteSize) {
        auto palette = std::make_shared<Palette>(*Palette::Parse(PaletteJson(colours), "test palette").palette);
        engine::Resources::RegisterTemplate("Data/DataAsset",
                                            [palette] { return CatalogueContent::MakeDataAssetTemplate(*palette); });
    }

    engine::World world;
};

} // namespace mt::testing
