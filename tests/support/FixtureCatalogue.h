// A small catalogue made in code: a palette and a few tiny models, for runs before real content exists.
#pragma once

#include "core/TypeModel.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
}

namespace mt {

class FixtureCatalogue {
public:
    static constexpr int kPaletteSize = 12;

    // One part of a model: where it stands in the model and its marbles (position in the part,
    // colour number).
    struct Marble {
        glm::vec3 position;
        int number;
    };
    struct Part {
        glm::vec3 position;
        std::vector<Marble> marbles;
    };

    // Registers "Data/DataAsset", "Data/DataModel" and "PrefabModel/<name>" for every model of
    // Models(). Templates are built and prepared on their first load in a world.
    static void Register();
    static const std::vector<TypeModel>& Models();

    // The template behind "Data/DataAsset": materials "M00".."M11", the two uncoloured looks and
    // the marble sphere (radius 0.5).
    static engine::GameObject* MakeDataAssetTemplate();
    // A model template of these parts (children in this order, an empty child where a part has
    // no marbles), prepared for play by the model's own preparation.
    static engine::GameObject* MakeModelTemplate(TypeModel type, const std::vector<Part>& parts);
    // Parts stacked by height, each a square slab of marbles of `colours` numbers (1 upwards),
    // for big models.
    static std::vector<Part> GridParts(int partCount, int marblesPerPart, int colours);
    // The parts of a fixture model.
    static std::vector<Part> PartsOf(TypeModel type);
};

} // namespace mt
