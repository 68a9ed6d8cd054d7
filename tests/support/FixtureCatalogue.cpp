// The code-made catalogue: palette, three tiny models, and big grid models for benchmarks.
#include "support/FixtureCatalogue.h"

#include "catalogue/DataAsset.h"
#include "catalogue/DataConfig.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <fmt/format.h>

namespace mt {

namespace {

// Builds the palette, the catalogue and the model templates in code and registers them under the
// paths the game loads from. Register only stores factories; when one runs, PartsOf supplies plain
// part data and MakeModelTemplate turns it into a tree of root, parts and marbles. A marble's
// colour number picks its material from the shared DataAsset, so numbers in the part data have to
// stay within the palette. GridParts produces the same kind of data for models of a chosen size.
glm::vec4 PaletteColor(int n) {
    static const glm::vec4 colours[FixtureCatalogue::kPaletteSize] = {
        {0.95f, 0.95f, 0.95f, 1}, {0.90f, 0.20f, 0.25f, 1}, {0.98f, 0.60f, 0.15f, 1}, {0.98f, 0.86f, 0.20f, 1},
        {0.30f, 0.75f, 0.30f, 1}, {0.20f, 0.55f, 0.90f, 1}, {0.45f, 0.30f, 0.80f, 1}, {0.95f, 0.50f, 0.70f, 1},
        {0.55f, 0.35f, 0.20f, 1}, {0.20f, 0.20f, 0.22f, 1}, {0.40f, 0.85f, 0.85f, 1}, {0.65f, 0.65f, 0.65f, 1}};
    // Indexes the table directly, so n must lie between 0 and kPaletteSize - 1.
    return colours[n];
}

std::vector<FixtureCatalogue::Marble> Row(float z, std::initializer_list<int> numbers) {
    std::vector<FixtureCatalogue::Marble> out;
    // Centres the row on x = 0 with a spacing of 1: four marbles stand at -1.5, -0.5, 0.5 and 1.5,
    // three at -1, 0 and 1.
    float x = -0.5f * static_cast<float>(numbers.size() - 1);
    for (int n : numbers)
        out.push_back({{x++, 0.0f, z}, n});
    return out;
}

// Joins the rows into one list in the order given; each marble keeps the z of its row, so rows
// stay apart in depth.
FixtureCatalogue::Part MakePart(glm::vec3 at, std::initializer_list<std::vector<FixtureCatalogue::Marble>> rows) {
    FixtureCatalogue::Part part{at, {}};
    for (const auto& row : rows)
        part.marbles.insert(part.marbles.end(), row.begin(), row.end());
    return part;
}

std::shared_ptr<DataConfig> MakeCatalogue() {
    auto config = std::make_shared<DataConfig>();
    for (TypeModel type : FixtureCatalogue::Models()) {
        const std::string name = TypeModelName(type);
        config->AssetModels.emplace_back(type, AssetModel{name + "_full", name + "_default"});
    }
    return config;
}

} // namespace

// The list is built once and lives until the program ends, so the reference stays valid. Both the
// catalogue and Register walk it, which keeps the entries and the registered templates in step.
const std::vector<TypeModel>& FixtureCatalogue::Models() {
    static const std::vector<TypeModel> models = {TypeModel::Heart, TypeModel::Car, TypeModel::Train};
    return models;
}

std::vector<FixtureCatalogue::Part> FixtureCatalogue::PartsOf(TypeModel type) {
    switch (type) {
    case TypeModel::Heart:
        return {MakePart({0, 0, 0}, {Row(0, {1, 1, 2}), Row(1, {2, 1, 2})}),
                MakePart({0, 1, 0}, {Row(0, {2, 3, 3, 2})}), MakePart({0, 2, 0}, {Row(0, {1, 1, 1})})};
    case TypeModel::Car:
        return {MakePart({0, 0, 0}, {Row(0, {4, 5, 4, 5})}), MakePart({0, 1, 0}, {Row(0, {6, 6, 6, 6})})};
    case TypeModel::Train:
        // Its first child stands higher than its last and the middle child is no part, so slots
        // (child positions 0 and 2) and colouring order (lowest first) differ.
        return {MakePart({0, 1, 0}, {Row(0, {7, 8, 7})}), Part{{0, 0, 0}, {}},
                MakePart({0, 0, 0}, {Row(0, {9, 7, 9, 7, 9})})};
    // A type without fixture data gives an empty list, not an error.
    default:
        return {};
    }
}

std::vector<FixtureCatalogue::Part> FixtureCatalogue::GridParts(int partCount, int marblesPerPart, int colours) {
    // The side of the smallest square that holds the marbles: 10 give a side of 4, filled as rows
    // of 4, 4 and 2. The lower bound of 1 covers a count of zero.
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(marblesPerPart)))));
    std::vector<Part> parts;
    for (int p = 0; p < partCount; ++p) {
        Part part{{0.0f, static_cast<float>(p), 0.0f}, {}};
        for (int i = 0; i < marblesPerPart; ++i) {
            // With side 4, marble 5 is in column 1 of row 1, so x = 1 - 1.5 = -0.5 and z = 1.
            const float x = static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1);
            const float z = static_cast<float>(i / side);
            // Adding p shifts the colours by one from part to part: with 3 colours, part 0 starts
            // 1, 2, 3 and part 1 starts 2, 3, 1. Numbers run up to the colour count, so a count
            // above 11 would pass the last palette entry.
            part.marbles.push_back({{x, 0.0f, z}, 1 + (i + p) % std::max(1, colours)});
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

engine::GameObject* FixtureCatalogue::MakeDataAssetTemplate() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("DataAsset");
    auto* asset = root->AddComponent<DataAsset>();
    // Position n in the list holds the material named after n, so M03 stands at index 3; the order
    // must not change.
    for (int n = 0; n < kPaletteSize; ++n)
        asset->listMaterials.push_back(
            std::make_shared<engine::Material>(engine::Material{fmt::format("M{:02}", n), PaletteColor(n)}));
    asset->MaterialWhiteDefault =
        std::make_shared<engine::Material>(engine::Material{"WhiteDefault", {0.92f, 0.92f, 0.9f, 1}});
    asset->MaterialBlackDefault =
        std::make_shared<engine::Material>(engine::Material{"BlackDefault", {0.25f, 0.25f, 0.28f, 1}});
    // A radius of 0.5 makes marbles one unit wide, so neighbours at the spacing used above just
    // touch.
    asset->MeshDefault = std::make_shared<engine::Mesh>(engine::Mesh{"Marble", engine::MeshShape::Sphere, 0.5f});
    return root;
}

engine::GameObject* FixtureCatalogue::MakeModelTemplate(TypeModel type, const std::vector<Part>& parts) {
    DataAsset* asset = DataAsset::Shared();
    engine::GameObject* root = engine::GameObject::CreateTemplate(TypeModelName(type));
    auto* model = root->AddComponent<ModelController>();
    model->type = type;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // A part without marbles still gets its child, which keeps child positions equal to
        // indices in the parts list.
        engine::GameObject* part = engine::GameObject::CreateTemplate(fmt::format("Part{}", p), &root->GetTransform());
        part->GetTransform().SetLocalPosition(parts[p].position);
        for (const Marble& m : parts[p].marbles) {
            engine::GameObject* marble = engine::GameObject::CreateTemplate("Marble", &part->GetTransform());
            marble->GetTransform().SetLocalPosition(m.position);
            marble->AddComponent<engine::MeshFilter>();
            auto* renderer = marble->AddComponent<engine::MeshRenderer>();
            // The colour number is handed on only through this material. Without a shared
            // DataAsset the marble is built with none set.
            if (asset) renderer->SetSharedMaterial(asset->Material(m.number));
        }
    }
    // Has to come after the loops, because it prepares the children that exist by then. A failure
    // is logged and the template is returned all the same.
    if (!model->SetUpCompoment()) engine::Log::Error("FixtureCatalogue: {} could not be prepared", TypeModelName(type));
    return root;
}

void FixtureCatalogue::Register() {
    engine::Resources::RegisterTemplate(DataAsset::kPath, [] { return MakeDataAssetTemplate(); });
    // The asset is registered as a void pointer, so its type is lost here and whoever loads this
    // path has to read it as a DataConfig.
    engine::Resources::RegisterAsset(PopupChooseModelController::kCataloguePath,
                                     [] { return std::static_pointer_cast<void>(MakeCatalogue()); });
    // The type is captured by value because the factory runs long after this loop variable is
    // gone.
    for (TypeModel type : Models())
        engine::Resources::RegisterTemplate(PopupChooseModelController::kModelPathPrefix + TypeModelName(type),
                                            [type] { return MakeModelTemplate(type, PartsOf(type)); });
}

} // namespace mt
