// Catalogue order of the generated models.
#include "ModelCatalogue.h"

#include "LetterModels.h"

namespace modelgen {

const std::vector<ModelRecipe>& ModelCatalogue::All() {
    static const std::vector<ModelRecipe> recipes = {
        {"A_Alphabet", LetterModels::A},
        {"B_Alphabet", LetterModels::B},
        {"C_Alphabet", LetterModels::C},
    };
    return recipes;
}

}  // namespace modelgen
