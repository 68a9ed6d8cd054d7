// Stored model shapes and the rebuild of saved ids after a model's content changed.
#include "catalogue/ModelShapes.h"

#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "core/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <unordered_set>

namespace mt {

namespace {

// Keeps a record's coloured ids pointing at the same voxels after a model's layout changes.
// Reconcile compares the current fingerprint with the stored one and, when they differ, has
// Rebuild translate each id through its grid position: old id to old cell, then that cell to its
// new slot and id. The JSON functions carry shapes through the save store. The new shape is stored
// last, so the next call with unchanged content returns early.
struct CellHash {
    std::size_t operator()(const glm::ivec3& p) const {
        return std::hash<std::int64_t>{}((std::int64_t(p.x) * 73856093) ^ (std::int64_t(p.y) * 19349663) ^
                                         (std::int64_t(p.z) * 83492791));
    }
};

struct Place {
    TypePart slot;
    int id;
    int number;
};

} // namespace

void to_json(nlohmann::json& out, const ModelShape& shape) {
    nlohmann::json parts = nlohmann::json::object();
    for (const auto& [slot, cells] : shape.layout) {
        // Four numbers per cell, in id order: the cell with id 2 starts at index 8.
        std::vector<int> flat;
        flat.reserve(cells.size() * 4);
        for (const ModelGrid::Cell& c : cells)
            flat.insert(flat.end(), {c.position.x, c.position.y, c.position.z, c.number});
        parts[std::to_string(static_cast<int>(slot))] = std::move(flat);
    }
    out = {{"fingerprint", shape.fingerprint}, {"parts", std::move(parts)}};
}

void from_json(const nlohmann::json& in, ModelShape& shape) {
    shape = ModelShape{};
    shape.fingerprint = in.at("fingerprint").get<std::string>();
    for (const auto& [key, value] : in.at("parts").items()) {
        const auto number = RecordJson::IntegerKey(key);
        const auto slot = number ? TypePartFromValue(*number) : std::nullopt;
        const auto flat = value.get<std::vector<int>>();
        // A key that names no slot, or a length such as 7 that cuts a cell short, rejects the
        // whole shape; Reconcile catches the exception.
        if (!slot || flat.size() % 4 != 0) throw std::runtime_error("part '" + key + "' is not a list of cells");
        auto& cells = shape.layout[slot.value_or(TypePart::None)];
        for (std::size_t i = 0; i < flat.size(); i += 4)
            cells.push_back({{flat[i], flat[i + 1], flat[i + 2]}, flat[i + 3]});
    }
}

std::string ModelShapes::SaveKey(const std::string& modelKey) { return "ModelShape/" + modelKey; }

ShapeChange ModelShapes::Rebuild(const ModelShape& before, const ModelGrid::Layout& now,
                                 const std::vector<TypePart>& colouringOrder, DataModel& record) {
    std::unordered_map<glm::ivec3, Place, CellHash> places;
    for (const auto& [slot, cells] : now)
        for (std::size_t id = 0; id < cells.size(); ++id)
            places[cells[id].position] = {slot, static_cast<int>(id), cells[id].number};
    // Holds positions without numbers, so a coloured voxel whose number changed counts as dropped
    // but not as added.
    std::unordered_set<glm::ivec3, CellHash> old;
    for (const auto& [slot, cells] : before.layout)
        for (const ModelGrid::Cell& c : cells)
            old.insert(c.position);
    ShapeChange change;
    for (const auto& [position, place] : places)
        change.added += old.count(position) == 0 ? 1 : 0;

    // Grouped by the new slot, since a marble may now belong to a different part than the one its
    // id was saved under.
    std::map<TypePart, std::vector<int>> coloured;
    for (const auto& [slot, part] : record.DataPartTheModel) {
        const auto cells = before.layout.find(slot);
        if (!part) continue;
        for (int id : part->listIdMarblesFillColor) {
            const bool known =
                cells != before.layout.end() && id >= 0 && static_cast<std::size_t>(id) < cells->second.size();
            // An unknown id yields end(), so the test below stops before it indexes the old cells
            // with that id.
            const auto found = known ? places.find(cells->second[static_cast<std::size_t>(id)].position) : places.end();
            if (found == places.end() || found->second.number != cells->second[static_cast<std::size_t>(id)].number) {
                ++change.dropped;
                continue;
            }
            coloured[found->second.slot].push_back(found->second.id);
            ++change.kept;
        }
    }
    // Parts are reached in colouring order: every complete part up to the first that is not,
    // and that one too if the model had been started.
    const bool started = record.IsPlay || change.kept > 0;
    // Built afresh from the colouring order, so a slot missing from that order disappears from the
    // record.
    PartRecordMap parts;
    bool reaching = true;
    bool allComplete = true;
    for (TypePart slot : colouringOrder) {
        auto part = std::make_shared<DataPartTheModel>();
        const auto size = now.count(slot) ? now.at(slot).size() : 0u;
        // Measured before the move below empties the list. In a started model with parts of 3, 2
        // and 4 marbles and 3, 1 and 0 coloured, the first two are reached and the third is not.
        const bool complete = coloured[slot].size() >= size;
        part->SetDataPartTheModel(std::move(coloured[slot]), reaching && (complete || started));
        if (!complete) reaching = false;
        allComplete = allComplete && complete;
        parts[slot] = std::move(part);
    }
    record.DataPartTheModel = std::move(parts);
    record.IsDone = allComplete;
    const auto first = record.DataPartTheModel.find(TypePart::Part_1);
    // Overwrites the flag that fed the started test above, so it has to come after the loop.
    record.IsPlay = first != record.DataPartTheModel.end() && !first->second->listIdMarblesFillColor.empty();
    return change;
}

bool ModelShapes::Reconcile(const std::string& modelKey, const ModelController& model, DataModel& record) {
    const ModelGrid* grid = model.GetGameObject().GetComponent<ModelGrid>();
    if (grid == nullptr) return false;
    ModelShape shape{{}, grid->LayoutOf(model)};
    shape.fingerprint = ModelGrid::Fingerprint(shape.layout);
    engine::SaveStore& store = engine::SaveStore::Current();
    const std::string key = SaveKey(modelKey);
    std::optional<ModelShape> stored;
    if (store.KeyExists(key)) {
        try {
            stored = store.Load<ModelShape>(key);
        } catch (const std::exception& e) {
            // The stored shape stays empty here, so no rebuild follows and the current shape
            // replaces the unreadable one.
            engine::Log::Error("Model shape of {}: cannot be read ({}); its saved ids are taken as they are", modelKey,
                               e.what());
        }
    }
    if (stored && stored->fingerprint == shape.fingerprint) return false;
    bool changed = false;
    if (stored && !record.DataPartTheModel.empty()) {
        std::vector<TypePart> order;
        for (const auto& part : model.PartTheModelList)
            if (part) order.push_back(part->typePart);
        const ShapeChange change = Rebuild(*stored, shape.layout, order, record);
        engine::Log::Info(
            "Model shape of {} changed: {} coloured marbles kept, {} marbles added, {} coloured marbles dropped",
            modelKey, change.kept, change.added, change.dropped);
        changed = true;
    }
    // Only the shape is saved here. If the caller ignored a true result, the old ids would remain
    // beside the new shape, and matching fingerprints would keep the next call from rebuilding
    // them.
    store.Save(key, shape);
    return changed;
}

} // namespace mt
