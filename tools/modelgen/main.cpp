// modelgen: writes the catalogue's .vox models from their recipes and checks what it wrote; also
// brings a model edited in goxel back into the catalogue's form.
#include "ContentCheck.h"
#include "EditedModel.h"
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

// Runs in one of two modes after parsing the flags and loading the palette. Generate builds each
// recipe, writes it and checks the file; Reimport fits an edited file to the catalogue file it
// replaces, then checks that the same way. Both judge what is on disk, not what is in memory. The
// exit code is 0 on success, 1 when loading, writing or a check fails, and 2 for bad usage.
struct Options {
    std::filesystem::path out = "content/models";
    std::filesystem::path palette = "content/palette.json";
    std::optional<std::filesystem::path> preview;
    std::optional<std::filesystem::path> reimport; // an edited export to put back ...
    std::optional<std::filesystem::path> into;     // ... over this catalogue file
};

constexpr const char* kUsage =
    "usage: modelgen [--out DIR] [--palette FILE] [--preview DIR]\n"
    "       modelgen --reimport EDITED.vox --into content/models/NAME.vox [--palette FILE] [--preview DIR]\n";

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        // A flag in last place has no value and falls through to the usage error. The value itself
        // is not inspected, so "--out --preview" names a directory called --preview. A repeated
        // flag keeps its last value.
        const bool hasValue = i + 1 < argc;
        const std::string flag = argv[i];
        if (flag == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (flag == "--palette" && hasValue) {
            options.palette = argv[++i];
        } else if (flag == "--preview" && hasValue) {
            options.preview = argv[++i];
        } else if (flag == "--reimport" && hasValue) {
            options.reimport = argv[++i];
        } else if (flag == "--into" && hasValue) {
            options.into = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    // The two only make sense together; main relies on this and tests reimport alone.
    if (options.reimport.has_value() != options.into.has_value()) return std::nullopt;
    return options;
}

bool Write(const std::filesystem::path& file, const engine::VoxScene& scene) {
    std::string error;
    if (!engine::VoxFile::WriteFile(file, scene, &error)) {
        std::fprintf(stderr, "modelgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Reads the written file back, so the checks and the picture see what the game will see.
modelgen::ModelReport CheckWritten(const std::filesystem::path& file, const modelgen::Palette& palette, bool big,
                                   const Options& options) {
    // The report is settled before any picture is tried, so a failed preview only prints a message
    // and leaves the exit code alone.
    modelgen::ModelReport report = modelgen::ContentCheck::Check(file, palette.ColourCount(), big);
    if (!options.preview) return report;
    std::filesystem::create_directories(*options.preview);
    const engine::VoxReadResult read = engine::VoxFile::ReadFile(file);
    const auto png = *options.preview / (file.stem().string() + ".png");
    if (!read.scene || !modelgen::PreviewImage::Write(png, modelgen::ContentCheck::PlaceParts(*read.scene), palette)) {
        std::fprintf(stderr, "modelgen: no preview for %s\n", file.string().c_str());
    }
    return report;
}

int Generate(const Options& options, const modelgen::Palette& palette) {
    std::filesystem::create_directories(options.out);
    std::vector<modelgen::ModelReport> reports;
    bool ok = true;
    for (const modelgen::ModelRecipe& recipe : modelgen::ModelCatalogue::All()) {
        modelgen::BuiltModel model = recipe.build();
        // Has to be worked out first, because the next call moves the model, grid included, into
        // ToScene.
        const glm::ivec3 origin = modelgen::VoxExport::StandingCentred(model.grid);
        const auto file = options.out / (recipe.name + ".vox");
        if (!Write(file, modelgen::VoxExport::ToScene(std::move(model), palette.ToVoxPalette(), origin))) {
            ok = false;
            // One failed write does not stop the run: the remaining models are still made, and
            // this one gets no row in the table.
            continue;
        }
        reports.push_back(CheckWritten(file, palette, recipe.big, options));
        // Once false, ok stays false, so a later good model cannot hide an earlier problem.
        ok = ok && reports.back().problems.empty();
    }
    modelgen::ContentCheck::PrintTable(reports);
    return ok ? 0 : 1;
}

int Reimport(const Options& options, const modelgen::Palette& palette) {
    const engine::VoxReadResult edited = engine::VoxFile::ReadFile(*options.reimport);
    // This file is both the reference and the target, so it is read in full before Write replaces
    // it.
    const engine::VoxReadResult original = engine::VoxFile::ReadFile(*options.into);
    if (!edited.scene || !original.scene) {
        // When both reads fail, the message is the edited file's.
        std::fprintf(stderr, "modelgen: %s\n", (edited.scene ? original.error : edited.error).c_str());
        return 1;
    }
    const auto restored = modelgen::EditedModel::Restore(*edited.scene, *original.scene, palette);
    // Only a notice: substituted colours do not by themselves make the run fail.
    if (restored.recolouredVoxels > 0) {
        std::fprintf(stderr, "modelgen: %d voxels had colours outside the palette and took the nearest colour number\n",
                     restored.recolouredVoxels);
    }
    std::size_t originalMarbles = 0;
    // Counts voxels over the parts of the file as it was, so the size class comes from the old
    // model. A small model edited past the limit is still checked as a small one.
    for (const engine::VoxModel& part : original.scene->models)
        originalMarbles += part.voxels.size();
    if (!Write(*options.into, restored.scene)) return 1;
    const bool big = originalMarbles > modelgen::ContentCheck::kMaxMarbles; // the big model may stay big
    // By now the target has been overwritten, so an exit code of 1 from here on means the new file
    // is in place and has reported problems.
    const auto report = CheckWritten(*options.into, palette, big, options);
    modelgen::ContentCheck::PrintTable({report});
    return report.problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Filled in by Load and printed only when no palette comes back.
    std::string error;
    const auto palette = modelgen::Palette::Load(options->palette, &error);
    if (!palette) {
        std::fprintf(stderr, "modelgen: %s\n", error.c_str());
        return 1;
    }
    return options->reimport ? Reimport(*options, *palette) : Generate(*options, *palette);
}
