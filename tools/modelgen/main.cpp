// modelgen: writes the catalogue's .vox models from their recipes, then reads them back and checks them.
#include "ContentCheck.h"
#include "ModelCatalogue.h"
#include "Palette.h"
#include "PreviewImage.h"
#include "VoxExport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

struct Options {
    std::filesystem::path out = "content/models";
    std::filesystem::path palette = "content/palette.json";
    std::optional<std::filesystem::path> preview;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            options.out = argv[++i];
        } else if (std::strcmp(argv[i], "--palette") == 0 && hasValue) {
            options.palette = argv[++i];
        } else if (std::strcmp(argv[i], "--preview") == 0 && hasValue) {
            options.preview = argv[++i];
        } else {
            std::fprintf(stderr, "usage: modelgen [--out DIR] [--palette FILE] [--preview DIR]\n");
            return std::nullopt;
        }
    }
    return options;
}

bool WriteModel(const modelgen::ModelRecipe& recipe, const modelgen::Palette& palette, const Options& options) {
    const engine::VoxScene scene = modelgen::VoxExport::ToScene(recipe.build(), palette.ToVoxPalette());
    std::string error;
    if (!engine::VoxFile::WriteFile(options.out / (recipe.name + ".vox"), scene, &error)) {
        std::fprintf(stderr, "modelgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool WritePreview(const std::filesystem::path& file, const std::filesystem::path& png, const modelgen::Palette& palette) {
    const engine::VoxReadResult read = engine::VoxFile::ReadFile(file);
    return read.scene && modelgen::PreviewImage::Write(png, modelgen::ContentCheck::PlaceParts(*read.scene), palette);
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) return 2;
    std::string error;
    const auto palette = modelgen::Palette::Load(options->palette, &error);
    if (!palette) {
        std::fprintf(stderr, "modelgen: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directories(options->out);
    if (options->preview) std::filesystem::create_directories(*options->preview);
    bool ok = true;
    std::vector<modelgen::ModelReport> reports;
    for (const modelgen::ModelRecipe& recipe : modelgen::ModelCatalogue::All()) {
        const auto file = options->out / (recipe.name + ".vox");
        if (!WriteModel(recipe, *palette, *options)) {
            ok = false;
            continue;
        }
        reports.push_back(modelgen::ContentCheck::Check(file, palette->ColourCount(), recipe.big));
        ok = ok && reports.back().problems.empty();
        if (options->preview && !WritePreview(file, *options->preview / (recipe.name + ".png"), *palette)) {
            std::fprintf(stderr, "modelgen: no preview for %s\n", recipe.name.c_str());
        }
    }
    modelgen::ContentCheck::PrintTable(reports);
    return ok ? 0 : 1;
}
