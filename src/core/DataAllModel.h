// All progress: one record per catalogue model, stored whole under "DataAllModel".
#pragma once

#include "core/DataModel.h"
#include "core/TypeModel.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>

namespace mt {

struct DataAllModel {
    std::map<TypeModel, std::shared_ptr<DataModel>> DataAll;

    // The model's record, or nullptr when the tree has none.
    std::shared_ptr<DataModel> Find(TypeModel type) const;
};

// Stored as {"DataAll": {"<model value>": model}}: models by their integer value. Unknown models
// are dropped with a log line; a value that is not a tree at all, or a tree whose maps are missing
// or of another kind, throws RecordShapeError (a damaged record must never read as an empty one).
void to_json(nlohmann::json& out, const DataAllModel& all);
void from_json(const nlohmann::json& in, DataAllModel& all);

} // namespace mt
