// Progress of the player's own models, kept by content under its own key beside the catalogue's tree.
#pragma once

#include "core/DataAllModel.h"
#include "core/TypeModel.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>

namespace mt {

// One own model's stored progress. The id is the fingerprint the model had when it was first
// seen and never changes, so a record survives both a renamed file (same fingerprint) and a
// changed file (same file name, another fingerprint).
struct OwnModelRecord {
    std::string name;
    std::string file; // the file's name in the own-models folder
    std::string fingerprint;
    std::shared_ptr<DataModel> progress;
};

// Stored as {"<id>": {"name", "file", "fingerprint", "progress": model record}}; entries that
// cannot be read are dropped with a log line, the rest are kept.
struct OwnModelRecords {
    std::map<std::string, OwnModelRecord> models;
};
void to_json(nlohmann::json& out, const OwnModelRecords& records);
void from_json(const nlohmann::json& in, OwnModelRecords& records);

// The own models' side of the live progress tree: their records go into the tree under the
// values the library gave them this run, and come out again, by id, when it is saved. Records
// of models whose files are gone stay stored as they were.
class OwnModelProgress {
public:
    static constexpr const char* kSaveKey = "OwnModels";

    // Reads the stored records and gives every library model its own (a fresh one when none matches).
    void Load(DataAllModel& tree);
    // Gives one model (just added) its record: a stored one when its content or file matches.
    void Attach(TypeModel type, DataAllModel& tree);
    void Save(const DataAllModel& tree, bool inBackground = false);
    // Forgets the model's record for good.
    void Forget(TypeModel type, DataAllModel& tree);
    // The model's id; empty for catalogue models and models not attached.
    std::string IdOf(TypeModel type) const;

private:
    OwnModelRecords records_;
    std::map<TypeModel, std::string> ids_;
    bool loaded_ = false; // nothing is written before the stored records were read
};

} // namespace mt
