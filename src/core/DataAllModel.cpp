// All progress, and its stored form.
#include "core/DataAllModel.h"

#include "core/RecordJson.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace mt {

// A null result can also mean an entry whose record is itself null.
std::shared_ptr<DataModel> DataAllModel::Find(TypeModel type) const {
    const auto it = DataAll.find(type);
    return it == DataAll.end() ? nullptr : it->second;
}

void to_json(nlohmann::json& out, const DataAllModel& all) {
    nlohmann::json models = nlohmann::json::object();
    for (const auto& [type, model] : all.DataAll)
        if (model) models[std::to_string(static_cast<int>(type))] = *model;
    out = nlohmann::json{{"DataAll", models}};
}

void from_json(const nlohmann::json& in, DataAllModel& all) {
    // Starting from an empty tree keeps earlier entries from mixing with those read.
    all = DataAllModel{};
    RecordJson::RequireObject(in, "the progress record");
    for (const auto& [key, value] : RecordJson::RequiredObject(in, "DataAll", "the progress record").items()) {
        const auto number = RecordJson::IntegerKey(key);
        const auto type = number ? TypeModelFromValue(*number) : std::nullopt;
        if (!type) {
            engine::Log::Warn("Progress record: dropped unknown model '{}'", key);
            continue;
        }
        // An unknown key costs only its own entry, but a known model with a misshapen record
        // throws from its own from_json, and that ends the read of the whole tree.
        all.DataAll[*type] = std::make_shared<DataModel>(value.get<DataModel>());
    }
}

} // namespace mt
