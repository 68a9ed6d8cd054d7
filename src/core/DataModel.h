// Progress of one model: its flags and the record of each of its part slots.
#pragma once

#include "core/DataPartTheModel.h"
#include "core/TypePart.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>

namespace mt {

// Keyed by slot, each record shared with the part component that colours it.
using PartRecordMap = std::map<TypePart, std::shared_ptr<DataPartTheModel>>;

struct DataModel {
    bool IsPlay = false; // started: the record of Part_1 lists a coloured marble
    bool IsDone = false; // every part coloured
    bool IsLock = false;
    PartRecordMap DataPartTheModel; // empty until the model is first opened

    void SetDataModel(PartRecordMap dataPart, bool isLock, bool isPlay, bool isDone);
};

// Stored as {"IsPlay", "IsDone", "IsLock", "DataPartTheModel": {"<slot value>": part}}: slots by
// their integer value, so Part_24 and None (both 23) are one key. Unknown slots are dropped with
// a log line; a record that is not an object or lacks its part map throws RecordShapeError.
void to_json(nlohmann::json& out, const DataModel& model);
void from_json(const nlohmann::json& in, DataModel& model);

} // namespace mt
