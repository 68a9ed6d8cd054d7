// The progress tree's stored text, written and read straight from the tree, without the JSON library's values.
#pragma once

#include "core/DataAllModel.h"
#include "engine/storage/SaveStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace mt {

// A fully coloured catalogue is tens of thousands of ids: building the library's value of the
// tree to save it, and parsing one to load it, cost many times the disk write itself. The text is
// the very one the library writes for the tree, so either side can read what the other wrote.
class ProgressRecordText {
public:
    // The text nlohmann::json(tree).dump() gives, byte for byte.
    static std::string Write(const DataAllModel& tree);

    // The tree of a text in exactly the layout Write gives, every key a model or slot the tree can
    // hold and every id one a part can hold; nullopt for anything else, which the library's reader
    // then takes, since it forgives more and says what it dropped.
    static std::optional<DataAllModel> Read(std::string_view text);
    // Whether Read takes the stored record's text; when it does, the tree it read is kept with the
    // record, and the first Load takes that rather than reading the text again.
    static bool ReadAndKeep(const engine::TaggedValue& stored);

    // The game's save and load of the tree under `key`; Load throws as SaveStore::Load does.
    static bool Save(engine::SaveStore& store, const std::string& key, const DataAllModel& tree, bool inBackground);
    static DataAllModel Load(const engine::SaveStore& store, const std::string& key);
};

} // namespace mt
