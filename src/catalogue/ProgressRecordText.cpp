// The progress tree's stored text, written and read straight from the tree, without the JSON library's values.
#include "catalogue/ProgressRecordText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

namespace mt {

namespace {

// The library keeps an object's keys in a std::map of strings, so it writes them in that order
// (a model "10" before "2"), and of two entries under one key the later one stays.
template <class Key, class Record>
std::map<std::string, const Record*> ByStoredKey(const std::map<Key, std::shared_ptr<Record>>& records) {
    std::map<std::string, const Record*> byKey;
    for (const auto& [key, record] : records)
        if (record) byKey[std::to_string(static_cast<int>(key))] = record.get();
    return byKey;
}

void AppendInt(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

void AppendPart(std::string& out, const DataPartTheModel& part) {
    out += "{\"IsShow\":";
    AppendBool(out, part.IsShow);
    out += ",\"listIdMarblesFillColor\":[";
    for (int id : part.listIdMarblesFillColor) {
        AppendInt(out, id);
        out += ',';
    }
    if (!part.listIdMarblesFillColor.empty()) out.pop_back(); // the comma after the last id
    out += "]}";
}

void AppendModel(std::string& out, const DataModel& model) {
    out += "{\"DataPartTheModel\":{";
    const char* separator = "";
    for (const auto& [key, part] : ByStoredKey(model.DataPartTheModel)) {
        out += separator;
        out += '"' + key + "\":";
        AppendPart(out, *part);
        separator = ",";
    }
    out += "},\"IsDone\":";
    AppendBool(out, model.IsDone);
    out += ",\"IsLock\":";
    AppendBool(out, model.IsLock);
    out += ",\"IsPlay\":";
    AppendBool(out, model.IsPlay);
    out += '}';
}

// Reads the layout Write gives and nothing else: any other text, even valid JSON, is declined.
// Told not to build, it only finds whether the text is in that layout, allocating nothing.
class Reader {
public:
    Reader(std::string_view text, bool build) : text_(text), build_(build) {}

    std::optional<DataAllModel> Tree() {
        DataAllModel tree;
        if (!Take("{\"DataAll\":{")) return std::nullopt;
        const bool read = Entries([&] {
            const auto key = Key();
            if (!key) return false;
            const auto type = TypeModelFromValue(*key);
            auto model = build_ ? std::make_shared<DataModel>() : nullptr;
            if (!type || !Model(model.get())) return false;
            if (build_) tree.DataAll[*type] = std::move(model);
            return true;
        });
        if (!read || !Take('}') || at_ != text_.size()) return std::nullopt;
        return tree;
    }

private:
    bool Take(std::string_view expected) {
        if (text_.substr(at_, expected.size()) != expected) return false;
        at_ += expected.size();
        return true;
    }

    bool Take(char expected) {
        if (at_ >= text_.size() || text_[at_] != expected) return false;
        ++at_;
        return true;
    }

    // Entries up to and past the closing brace, each read by `entry`.
    template <class Entry>
    bool Entries(const Entry& entry) {
        if (Take('}')) return true;
        do {
            if (!entry()) return false;
        } while (Take(','));
        return Take('}');
    }

    // Plain decimal digits without a leading zero (the library writes no other), at most INT_MAX.
    std::optional<int> Number() {
        const std::size_t start = at_;
        const std::size_t stop = std::min(text_.size(), start + 11);
        long long value = 0;
        for (; at_ < stop && static_cast<unsigned char>(text_[at_] - '0') <= 9; ++at_)
            value = value * 10 + (text_[at_] - '0');
        const std::size_t length = at_ - start;
        if (length == 0 || (length > 1 && text_[start] == '0') || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }

    std::optional<int> Key() {
        if (!Take('"')) return std::nullopt;
        const auto number = Number();
        if (!number || !Take("\":")) return std::nullopt;
        return number;
    }

    std::optional<bool> Bool() {
        if (Take("true")) return true;
        if (Take("false")) return false;
        return std::nullopt;
    }

    bool Model(DataModel* model) {
        if (!Take("{\"DataPartTheModel\":{")) return false;
        const bool read = Entries([&] {
            const auto key = Key();
            if (!key) return false;
            const auto slot = TypePartFromValue(*key);
            auto part = build_ ? std::make_shared<DataPartTheModel>() : nullptr;
            if (!slot || !Part(part.get())) return false;
            if (build_) model->DataPartTheModel[*slot] = std::move(part);
            return true;
        });
        if (!read || !Take(",\"IsDone\":")) return false;
        const auto done = Bool();
        if (!done || !Take(",\"IsLock\":")) return false;
        const auto locked = Bool();
        if (!locked || !Take(",\"IsPlay\":")) return false;
        const auto played = Bool();
        if (!played || !Take('}')) return false;
        if (model) {
            model->IsDone = *done;
            model->IsLock = *locked;
            model->IsPlay = *played;
        }
        return true;
    }

    bool Part(DataPartTheModel* part) {
        if (!Take("{\"IsShow\":")) return false;
        const auto shown = Bool();
        if (!shown || !Take(",\"listIdMarblesFillColor\":[")) return false;
        std::vector<int> ids;
        if (!Take(']')) {
            do {
                const auto id = Number();
                if (!id) return false;
                if (part) ids.push_back(*id);
            } while (Take(','));
            if (!Take(']')) return false;
        }
        if (!Take('}')) return false;
        if (part) part->SetDataPartTheModel(std::move(ids), *shown);
        return true;
    }

    std::string_view text_;
    bool build_;
    std::size_t at_ = 0;
};

} // namespace

std::string ProgressRecordText::Write(const DataAllModel& tree) {
    std::size_t ids = 0;
    for (const auto& [type, model] : tree.DataAll)
        if (model)
            for (const auto& [slot, part] : model->DataPartTheModel)
                ids += part ? part->listIdMarblesFillColor.size() : 0;
    std::string out;
    out.reserve(64 * tree.DataAll.size() + 8 * ids); // ids of up to seven digits and their commas
    out += "{\"DataAll\":{";
    const char* separator = "";
    for (const auto& [key, model] : ByStoredKey(tree.DataAll)) {
        out += separator;
        out += '"' + key + "\":";
        AppendModel(out, *model);
        separator = ",";
    }
    out += "}}";
    return out;
}

std::optional<DataAllModel> ProgressRecordText::Read(std::string_view text) { return Reader(text, true).Tree(); }

bool ProgressRecordText::IsWritten(std::string_view text) { return Reader(text, false).Tree().has_value(); }

bool ProgressRecordText::Save(engine::SaveStore& store, const std::string& key, const DataAllModel& tree,
                              bool inBackground) {
    std::string text = Write(tree);
    return inBackground ? store.SaveRecordTextInBackground(key, std::move(text))
                        : store.SaveRecordText(key, std::move(text));
}

DataAllModel ProgressRecordText::Load(const engine::SaveStore& store, const std::string& key) {
    if (auto tree = Read(store.LoadRecordText(key))) return std::move(*tree);
    return store.Load<DataAllModel>(key);
}

} // namespace mt
