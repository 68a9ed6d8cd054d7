// The progress tree's stored text, written and read straight from the tree, without the JSON library's values.
#include "catalogue/ProgressRecordText.h"

#include "catalogue/DecimalText.h"
#include "catalogue/PartTextCache.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <tuple>
#include <vector>

namespace mt {

namespace {

// The library keeps an object's keys in a std::map of strings, so it writes them in that order
// (a model "10" before "2"), and of two entries under one key the later one stays. Places in the
// tree's map are sorted rather than the entries, so a step moves a number, not a text.
template <class Key, class Record>
std::vector<std::pair<std::string, const Record*>> ByStoredKey(const std::map<Key, std::shared_ptr<Record>>& records) {
    std::vector<std::pair<std::string, const Record*>> inMapOrder;
    inMapOrder.reserve(records.size());
    for (const auto& [key, record] : records)
        if (record) inMapOrder.emplace_back(std::to_string(static_cast<int>(key)), record.get());
    std::vector<std::size_t> places(inMapOrder.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    std::sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(inMapOrder[a].first, b) < std::tie(inMapOrder[b].first, a); // the later first
    });
    std::vector<std::pair<std::string, const Record*>> byKey;
    byKey.reserve(places.size());
    for (std::size_t place : places)
        if (byKey.empty() || byKey.back().first != inMapOrder[place].first)
            byKey.push_back(std::move(inMapOrder[place]));
    return byKey;
}

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

void AppendKey(std::string& out, const std::string& key) {
    out += '"';
    out += key;
    out += "\":";
}

// A model's entry: its key, and its parts' keys and texts in the order they are written.
struct ModelEntry {
    std::string key;
    const DataModel* model;
    std::vector<std::pair<std::string, const std::string*>> parts;
};

void AppendModel(std::string& out, const ModelEntry& entry) {
    AppendKey(out, entry.key);
    out += "{\"DataPartTheModel\":{";
    const char* separator = "";
    for (const auto& [key, text] : entry.parts) {
        out += separator;
        AppendKey(out, key);
        out += *text;
        separator = ",";
    }
    out += "},\"IsDone\":";
    AppendBool(out, entry.model->IsDone);
    out += ",\"IsLock\":";
    AppendBool(out, entry.model->IsLock);
    out += ",\"IsPlay\":";
    AppendBool(out, entry.model->IsPlay);
    out += '}';
}

// The tree's entries in the order they are written, each part's text made or kept by `texts`,
// and the room they take at most.
std::vector<ModelEntry> EntriesOf(const DataAllModel& tree, PartTextCache& texts, std::size_t& room) {
    std::vector<ModelEntry> entries;
    room = 16;
    texts.Begin();
    for (const auto& [key, model] : ByStoredKey(tree.DataAll)) {
        ModelEntry& entry = entries.emplace_back(ModelEntry{key, model, {}});
        room += 96;
        for (const auto& [slot, part] : ByStoredKey(model->DataPartTheModel)) {
            const std::string& text = texts.TextOf(*part);
            entry.parts.emplace_back(slot, &text);
            room += 16 + text.size();
        }
    }
    texts.End();
    return entries;
}

// Reads the layout Write gives and nothing else: any other text, even valid JSON, is declined.
class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    std::optional<DataAllModel> Tree() {
        DataAllModel tree;
        if (!Take("{\"DataAll\":{")) return std::nullopt;
        const bool read = Records(tree.DataAll, TypeModelFromValue, [&](DataModel& model) { return Model(model); });
        if (!read || !Take('}') || at_ != end_) return std::nullopt;
        return tree;
    }

private:
    bool Take(std::string_view expected) {
        if (static_cast<std::size_t>(end_ - at_) < expected.size() ||
            std::memcmp(at_, expected.data(), expected.size()) != 0)
            return false;
        at_ += expected.size();
        return true;
    }

    bool Take(char expected) {
        if (at_ == end_ || *at_ != expected) return false;
        ++at_;
        return true;
    }

    // Entries up to and past the closing brace, each read by `entry`.
    template <class Entry>
    bool Entries(const Entry& entry) {
        // An empty object ends here, because the loop below demands an entry first and another
        // after every comma; "{,}" and a comma before the closing brace are both declined.
        if (Take('}')) return true;
        do {
            if (!entry()) return false;
        } while (Take(','));
        return Take('}');
    }

    // Records under their keys' numbers up to and past the closing brace, into `records`: each
    // key one that `typed` takes, each record one that `read` takes.
    template <class Key, class Record, class Typed, class Read>
    bool Records(std::map<Key, std::shared_ptr<Record>>& records, const Typed& typed, const Read& read) {
        return Entries([&] {
            int number = 0;
            if (!KeyNumber(number)) return false;
            const std::optional<Key> key = typed(number);
            auto record = std::make_shared<Record>();
            if (!key || !read(*record)) return false;
            records[*key] = std::move(record);
            return true;
        });
    }

    // A step of the text that a read of DecimalText's makes, when it succeeds.
    bool Moved(const char* next) {
        if (!next) return false;
        at_ = next;
        return true;
    }

    bool Number(int& value) { return Moved(DecimalText::Read(at_, end_, value)); }

    bool KeyNumber(int& key) { return Take('"') && Number(key) && Take("\":"); }

    bool Bool(bool& value) {
        value = Take("true");
        return value || Take("false");
    }

    bool Model(DataModel& model) {
        if (!Take("{\"DataPartTheModel\":{")) return false;
        const bool read =
            Records(model.DataPartTheModel, TypePartFromValue, [&](DataPartTheModel& part) { return Part(part); });
        return read && Take(",\"IsDone\":") && Bool(model.IsDone) && Take(",\"IsLock\":") && Bool(model.IsLock) &&
               Take(",\"IsPlay\":") && Bool(model.IsPlay) && Take('}');
    }

    bool Part(DataPartTheModel& part) {
        bool shown = false;
        if (!Take("{\"IsShow\":") || !Bool(shown) || !Take(",\"listIdMarblesFillColor\":[") || !Ids()) return false;
        if (!Take('}')) return false;
        part.SetDataPartTheModel({ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(count_)}, shown);
        return true;
    }

    // The list's ids into the front of ids_, up to and past its closing bracket.
    bool Ids() { return Moved(DecimalText::ReadList(at_, end_, ids_, count_)) && Take(']'); }

    const char* at_;
    const char* end_;
    std::vector<int> ids_; // room for a list's ids: the first count_ are copied into its part
    std::size_t count_ = 0;
};

} // namespace

std::string ProgressRecordText::Write(const DataAllModel& tree) {
    // Saves come from one thread, the game's; each other thread writing a tree keeps its own.
    static thread_local PartTextCache texts;
    std::size_t room = 0;
    const std::vector<ModelEntry> entries = EntriesOf(tree, texts, room);
    std::string out;
    out.reserve(room);
    out += "{\"DataAll\":{";
    const char* separator = "";
    for (const ModelEntry& entry : entries) {
        out += separator;
        AppendModel(out, entry);
        separator = ",";
    }
    out += "}}";
    return out;
}

std::optional<DataAllModel> ProgressRecordText::Read(std::string_view text) { return Reader(text).Tree(); }

bool ProgressRecordText::ReadAndKeep(const engine::TaggedValue& stored) {
    auto tree = Read(stored.Text());
    if (!tree) return false;
    stored.KeepDecoded(std::make_shared<DataAllModel>(std::move(*tree)));
    return true;
}

bool ProgressRecordText::Save(engine::SaveStore& store, const std::string& key, const DataAllModel& tree,
                              bool inBackground) {
    // The text is finished before the store gets it, so a background save works from its own
    // string and later changes to the tree cannot reach it.
    std::string text = Write(tree);
    return inBackground ? store.SaveRecordTextInBackground(key, std::move(text))
                        : store.SaveRecordText(key, std::move(text));
}

DataAllModel ProgressRecordText::Load(const engine::SaveStore& store, const std::string& key) {
    // The game changes the tree it loads: a kept tree that a copy of the stored value still holds
    // is left to that copy, and this load reads the text.
    if (const auto kept = store.TakeDecodedRecord<DataAllModel>(key); kept.use_count() == 1) return std::move(*kept);
    if (auto tree = Read(store.LoadRecordText(key))) return std::move(*tree);
    return store.Load<DataAllModel>(key);
}

} // namespace mt
