// Progress of one model, and its stored form.
#include "core/DataModel.h"

#include "core/RecordJson.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace mt {

// Replaces the part map and all three flags at once. The flags come as lock, play, done, which is
// not the order of the struct's fields, and swapped bools would compile unnoticed.
void DataModel::SetDataModel(PartRecordMap dataPart, bool isLock, bool isPlay, bool isDone) {
    DataPartTheModel = std::move(dataPart);
    IsLock = isLock;
    IsPlay = isPlay;
    IsDone = isDone;
}

void to_json(nlohmann::json& out, const DataModel& model) {
    nlohmann::json parts = nlohmann::json::object();
    for (const auto& [slot, part] : model.DataPartTheModel)
        if (part) parts[std::to_string(static_cast<int>(slot))] = *part;
    // The order of this list does not matter, as the library sorts the keys; their names and kinds
    // must match what ProgressRecordText writes and reads.
    out = nlohmann::json{
        {"IsPlay", model.IsPlay}, {"IsDone", model.IsDone}, {"IsLock", model.IsLock}, {"DataPartTheModel", parts}};
}

void from_json(const nlohmann::json& in, DataModel& model) {
    model = DataModel{};
    RecordJson::RequireObject(in, "a model record");
    model.IsPlay = RecordJson::Flag(in, "IsPlay");
    model.IsDone = RecordJson::Flag(in, "IsDone");
    model.IsLock = RecordJson::Flag(in, "IsLock");
    for (const auto& [key, value] : RecordJson::RequiredObject(in, "DataPartTheModel", "a model record").items()) {
        const auto number = RecordJson::IntegerKey(key);
        // A key that is no integer and an integer that is no slot both end up as nullopt, so one
        // check drops either.
        const auto slot = number ? TypePartFromValue(*number) : std::nullopt;
        if (!slot) {
            engine::Log::Warn("Progress record: dropped unknown part slot '{}'", key);
            continue;
        }
        model.DataPartTheModel[*slot] = std::make_shared<mt::DataPartTheModel>(value.get<mt::DataPartTheModel>());
    }
}

} // namespace mt
