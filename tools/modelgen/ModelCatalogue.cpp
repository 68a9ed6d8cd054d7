// Catalogue order of the generated models.
#include "ModelCatalogue.h"

#include "EmojiModels.h"
#include "FigureModels.h"
#include "LetterModels.h"
#include "SceneryModels.h"
#include "VehicleModels.h"

namespace modelgen {

// Pairs each output name with the static function that builds its model. The list is created on
// the first call and handed out by reference from then on, so callers share one copy. Naming a
// recipe builds nothing: the work happens when a caller invokes its build member. MyHouse alone
// sets the third field; the rest keep the default of false.
const std::vector<ModelRecipe>& ModelCatalogue::All() {
    static const std::vector<ModelRecipe> recipes = {
        {"A_Alphabet", LetterModels::A},
        {"B_Alphabet", LetterModels::B},
        {"C_Alphabet", LetterModels::C},
        {"Cool_Emoji", EmojiModels::Cool},
        {"Kissing_Emoji", EmojiModels::Kissing},
        {"Laugh_Emoji", EmojiModels::Laugh},
        {"Siren_Head", FigureModels::SirenHead},
        {"Train", VehicleModels::Train},
        {"Truck", VehicleModels::Truck},
        {"Boxyboo", FigureModels::Boxyboo},
        {"Car", VehicleModels::Car},
        {"Rainbow", SceneryModels::Rainbow},
        {"Wednesday", FigureModels::Wednesday},
        {"Heart", SceneryModels::Heart},
        {"Popy", FigureModels::Popy},
        {"MyHouse", SceneryModels::MyHouse, true},
    };
    return recipes;
}

} // namespace modelgen
