// Progress of one part: the ids of its coloured marbles and whether it has been reached.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace mt {

// Shared by reference: the part component of an opened model holds the very object of the live
// progress tree, so a change through either is the same change.
struct DataPartTheModel {
    // Ids (positions in the part's marble list) in the order they were coloured, no repeats.
    std::vector<int> listIdMarblesFillColor;
    bool IsShow = false;

    void SetDataPartTheModel(std::vector<int> listID, bool isShow);

    // Appends the id unless the list holds it already; true when it was appended. Colouring a
    // big part asks this once per marble, so membership is kept in a side table rather than
    // found by scanning the list each time.
    bool AddId(int id);
    bool ContainsId(int id) const;

private:
    void SyncMembers() const;
    // Rebuilt whenever the list was replaced or changed size behind our back.
    mutable std::vector<char> members_;
    mutable std::size_t membersCount_ = 0;
    mutable const int* membersData_ = nullptr;
};

// Stored as {"listIdMarblesFillColor": [...], "IsShow": bool}. Reading forgives what loses nothing
// else: an id of the wrong kind is dropped with a log line and the rest is kept. A record that is
// not an object, or whose list is missing or not a list, throws RecordShapeError.
void to_json(nlohmann::json& out, const DataPartTheModel& part);
void from_json(const nlohmann::json& in, DataPartTheModel& part);

} // namespace mt
