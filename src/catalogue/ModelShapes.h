// Keeps saved progress meaning the same marbles when a model's file changes: ids are rebuilt from voxel places.
#pragma once

#include "catalogue/ModelGrid.h"
#include "core/DataModel.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace mt {

class ModelController;

// What a model's saved ids referred to: its fingerprint and, per part slot, the cell of each
// marble by id. Stored as {"fingerprint", "parts": {"<slot value>": [x, y, z, number, ...]}}.
struct ModelShape {
    std::string fingerprint;
    ModelGrid::Layout layout;
};
void to_json(nlohmann::json& out, const ModelShape& shape);
void from_json(const nlohmann::json& in, ModelShape& shape);

// The counts of one rebuild.
struct ShapeChange {
    int kept = 0;    // coloured marbles that are still there, same place and colour number
    int added = 0;   // marbles in places the old model had none
    int dropped = 0; // coloured marbles whose place is gone or whose colour number changed
};

class ModelShapes {
public:
    // "ModelShape/" + the model's key (a catalogue model's name, an own model's id).
    static std::string SaveKey(const std::string& modelKey);

    // Called when a model opens, with its prepared template and its progress record. A template
    // without a grid says nothing. The first time, the shape is stored; when the stored
    // fingerprint differs, the record's ids are rebuilt from the stored places: surviving
    // coloured marbles stay coloured wherever their part now is, new marbles are free, removed
    // ones are dropped; parts' reached flags and the done flag are recomputed, the new shape is
    // stored and the counts are logged. True when the record changed (the caller saves it).
    static bool Reconcile(const std::string& modelKey, const ModelController& model, DataModel& record);

    // The rebuild itself: old shape and record in, new record out.
    static ShapeChange Rebuild(const ModelShape& before, const ModelGrid::Layout& now,
                               const std::vector<TypePart>& colouringOrder, DataModel& record);
};

} // namespace mt
