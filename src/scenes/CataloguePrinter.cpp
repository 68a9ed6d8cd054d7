// The --catalogue listing.
#include "scenes/CataloguePrinter.h"

#include "catalogue/DataConfig.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/ModelController.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <set>

namespace mt {

namespace {
// Prints the catalogue as JSON lines, taking the models from the catalogue asset and the figures
// from each model's template. Print walks the entries and asks ColoursOf for the colour numbers,
// which a set sorts and strips of repeats: marbles numbered 2, 1, 2 give [1, 2]. Null parts and
// marbles are skipped.
std::set<int> ColoursOf(const ModelController& model) {
    std::set<int> numbers;
    for (const auto& part : model.PartTheModelList)
        if (part)
            for (const auto& marble : part->MarblesList)
                if (marble) numbers.insert(marble->Number);
    return numbers;
}
} // namespace

bool CataloguePrinter::Print(std::ostream& out) {
    // Without the catalogue there is nothing to walk, so a single error line is the whole output.
    const auto config = engine::Resources::LoadAsset<DataConfig>(PopupChooseModelController::kCataloguePath);
    if (!config) {
        out << nlohmann::json{{"error", "no catalogue"}}.dump() << std::endl;
        return false;
    }
    bool ok = true;
    for (const auto& [type, asset] : config->AssetModels) {
        const std::string name = TypeModelName(type);
        const auto* model = engine::Resources::Load<ModelController>(PopupChooseModelController::kModelPathPrefix + name);
        if (model == nullptr) {
            out << nlohmann::json{{"name", name}, {"error", "no model template"}}.dump() << std::endl;
            // One missing template makes the result false, but the remaining models are still
            // listed.
            ok = false;
            continue;
        }
        const nlohmann::json line = {
            {"name", name}, {"parts", model->PartCount()}, {"marbles", model->MarbleCount()}, {"colours", ColoursOf(*model)}};
        out << line.dump() << std::endl;
    }
    return ok;
}

} // namespace mt
