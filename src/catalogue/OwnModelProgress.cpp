// Own models' progress records: stored form, matching by content or file, and their place in the live tree.
#include "catalogue/OwnModelProgress.h"

#include "catalogue/OwnModelLibrary.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace mt {

namespace {

// Ties each own model's progress to a stable id and to the live tree. Load reads the stored map,
// then has Attach find or make a record for each library entry and put its shared progress pointer
// into the tree under this run's type. Save picks the pointers up from the tree by id and writes
// the map back; before Load it writes nothing. ids_ links types to record ids, so Save, Forget and
// IdOf only reach models that were attached.
std::shared_ptr<DataModel> FreshRecord() {
    auto record = std::make_shared<DataModel>();
    record->SetDataModel({}, false, false, false);
    return record;
}

// A missing key and a value that is not a string both read as empty, so from_json needs one
// emptiness test for either case.
std::string Text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

void to_json(nlohmann::json& out, const OwnModelRecords& records) {
    out = nlohmann::json::object();
    for (const auto& [id, record] : records.models)
        out[id] = {{"name", record.name},
                   {"file", record.file},
                   {"fingerprint", record.fingerprint},
                   {"progress", record.progress ? nlohmann::json(*record.progress) : nlohmann::json::object()}};
}

void from_json(const nlohmann::json& in, OwnModelRecords& records) {
    records = OwnModelRecords{};
    if (!in.is_object()) {
        engine::Log::Error("My models: the stored progress is not a map; it reads as empty");
        return;
    }
    for (const auto& [id, value] : in.items()) {
        // The fingerprint is required because Attach matches on it first; a record without one is
        // skipped and the loop goes on.
        if (!value.is_object() || Text(value, "fingerprint").empty()) {
            engine::Log::Warn("My models: dropped unreadable progress record '{}'", id);
            continue;
        }
        OwnModelRecord record{Text(value, "name"), Text(value, "file"), Text(value, "fingerprint"),
                              std::make_shared<DataModel>()};
        if (const auto it = value.find("progress"); it != value.end()) *record.progress = it->get<DataModel>();
        records.models.emplace(id, std::move(record));
    }
}

void OwnModelProgress::Load(DataAllModel& tree) {
    records_ = OwnModelRecords{};
    ids_.clear();
    loaded_ = true;
    engine::SaveStore& store = engine::SaveStore::Current();
    if (store.KeyExists(kSaveKey)) {
        try {
            records_ = store.Load<OwnModelRecords>(kSaveKey);
        } catch (const std::exception& e) {
            engine::Log::Error("My models: the stored progress cannot be read ({}); own models start afresh", e.what());
        }
    }
    for (const auto& entry : OwnModelLibrary::Entries())
        Attach(entry.type, tree);
}

void OwnModelProgress::Attach(TypeModel type, DataAllModel& tree) {
    const OwnModelLibrary::Entry* entry = OwnModelLibrary::Find(type);
    if (entry == nullptr) return;
    // A record serves one model per run, so two files with equal content get separate records.
    // Attach must run once per type: on a second call the type's own id would count as taken.
    const auto taken = [this](const std::string& id) {
        return std::any_of(ids_.begin(), ids_.end(), [&id](const auto& pair) { return pair.second == id; });
    };
    std::string id;
    for (const auto& [key, record] : records_.models)
        if (record.fingerprint == entry->fingerprint && !taken(key)) id = key;
    // A file that changed keeps its progress, as long as no other file holds the old content.
    const std::string fileName = entry->file.filename().string();
    // Example: a record holds file "a" with fingerprint F, and "a" now has G. If no library file
    // has F, the record is reused: its id stays, its fingerprint becomes G.
    if (id.empty())
        for (const auto& [key, record] : records_.models)
            if (record.file == fileName && !taken(key) &&
                std::none_of(OwnModelLibrary::Entries().begin(), OwnModelLibrary::Entries().end(),
                             [&stored = record.fingerprint](const auto& e) { return e.fingerprint == stored; }))
                id = key;
    if (id.empty()) {
        id = entry->fingerprint;
        // An id can outlive its content, so a new file may find its fingerprint in use as a key; F
        // is then followed by F-2, F-3 and so on.
        for (int n = 2; records_.models.count(id) != 0; ++n)
            id = entry->fingerprint + "-" + std::to_string(n);
        records_.models[id] = {entry->name, fileName, entry->fingerprint, FreshRecord()};
    }
    OwnModelRecord& record = records_.models[id];
    record.name = entry->name;
    record.file = fileName;
    record.fingerprint = entry->fingerprint;
    if (!record.progress) record.progress = FreshRecord();
    ids_[type] = id;
    // Tree and record share one DataModel, so colouring done through the tree is already in the
    // record.
    tree.DataAll[type] = record.progress;
}

void OwnModelProgress::Save(const DataAllModel& tree, bool inBackground) {
    if (!loaded_) return;
    for (const auto& [type, id] : ids_)
        if (const auto progress = tree.Find(type)) records_.models[id].progress = progress;
    engine::SaveStore& store = engine::SaveStore::Current();
    if (inBackground) store.SaveInBackground(kSaveKey, records_);
    else store.Save(kSaveKey, records_);
}

void OwnModelProgress::Forget(TypeModel type, DataAllModel& tree) {
    const auto it = ids_.find(type);
    if (it == ids_.end()) return;
    records_.models.erase(it->second);
    // The ids_ entry has to go before Save, which would otherwise create the erased record again
    // through operator[].
    ids_.erase(it);
    tree.DataAll.erase(type);
    Save(tree);
}

std::string OwnModelProgress::IdOf(TypeModel type) const {
    const auto it = ids_.find(type);
    return it == ids_.end() ? std::string() : it->second;
}

} // namespace mt
