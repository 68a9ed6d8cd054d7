// Progress of one part, and its stored form.
#include "core/DataPartTheModel.h"

#include "core/RecordJson.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace mt {

// The membership table is left alone here; SyncMembers refreshes it at the next lookup if the
// list's length or buffer differs from those it noted.
void DataPartTheModel::SetDataPartTheModel(std::vector<int> listID, bool isShow) {
    listIdMarblesFillColor = std::move(listID);
    IsShow = isShow;
}

// Rebuilds the table that answers ContainsId by index. Ids 2 and 5 give at least six entries, with
// 1 at places 2 and 5. The table counts as current while the list keeps the length and buffer
// address noted at the end, so repeated lookups skip the rebuild.
void DataPartTheModel::SyncMembers() const {
    const auto& ids = listIdMarblesFillColor;
    if (membersCount_ == ids.size() && membersData_ == ids.data()) return;
    members_.assign(members_.size(), 0);
    for (int id : ids) {
        if (id < 0) continue;
        const auto at = static_cast<std::size_t>(id);
        if (at >= members_.size()) members_.resize(at + 1, 0);
        members_[at] = 1;
    }
    membersCount_ = ids.size();
    membersData_ = ids.data();
}

bool DataPartTheModel::ContainsId(int id) const {
    SyncMembers();
    return id >= 0 && static_cast<std::size_t>(id) < members_.size() && members_[static_cast<std::size_t>(id)];
}

bool DataPartTheModel::AddId(int id) {
    // ContainsId also brings the table up to date, which lets the new id be marked below on its
    // own.
    if (id < 0 || ContainsId(id)) return false;
    listIdMarblesFillColor.push_back(id);
    const auto at = static_cast<std::size_t>(id);
    if (at >= members_.size()) members_.resize(at + 1, 0);
    members_[at] = 1;
    // The append changed the length and may have moved the buffer; noting both spares the next
    // lookup a full rebuild.
    membersCount_ = listIdMarblesFillColor.size();
    membersData_ = listIdMarblesFillColor.data();
    return true;
}

void to_json(nlohmann::json& out, const DataPartTheModel& part) {
    out = nlohmann::json{{"listIdMarblesFillColor", part.listIdMarblesFillColor}, {"IsShow", part.IsShow}};
}

void from_json(const nlohmann::json& in, DataPartTheModel& part) {
    part = DataPartTheModel{};
    RecordJson::RequireObject(in, "a part record");
    part.IsShow = RecordJson::Flag(in, "IsShow");
    const auto it = in.find("listIdMarblesFillColor");
    if (it == in.end() || !it->is_array()) {
        throw RecordShapeError("a part record's listIdMarblesFillColor is " +
                               (it == in.end() ? std::string("missing") : engine::BoundedJson::Describe(*it)) +
                               ", not a list");
    }
    for (const auto& id : *it) {
        // The type is tested before the value is read, so 3.0 or a string is dropped, as are -1
        // and 2147483648. One bad id costs only itself, while a missing list throws above.
        if (id.is_number_integer() && id.get<long long>() >= 0 &&
            id.get<long long>() <= std::numeric_limits<int>::max()) {
            part.listIdMarblesFillColor.push_back(id.get<int>());
        } else {
            engine::Log::Warn("Progress record: dropped marble id {} (not a marble id)",
                              engine::BoundedJson::Describe(id));
        }
    }
}

} // namespace mt
