// The preferences store: int and text values under string keys, written to disk when flushed.
#include "engine/storage/PrefsStore.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::array kPrefsTypes = {ValueType::Int, ValueType::String};

// Not owned: whoever calls SetCurrent keeps the store alive, and the store's destructor clears
// this.
PrefsStore* currentPrefs = nullptr;

} // namespace

// values_ is replaced only by content that parsed in full, and the returned bool tells Load
// whether the bytes were usable. Loading leaves pending_ false, so a store that is never changed
// writes nothing when destroyed.
PrefsStore::PrefsStore(std::filesystem::path file, std::size_t maxFileBytes) : file_(std::move(file), maxFileBytes) {
    file_.Load([this](std::string_view bytes, std::string* error) {
        auto parsed = ParseContent(bytes, error);
        if (parsed) values_ = std::move(*parsed);
        return parsed.has_value();
    });
}

std::optional<TaggedValues> PrefsStore::ParseContent(std::string_view bytes, std::string* error) {
    return TaggedValues::Parse(bytes, kPrefsTypes, error);
}

// The pointer is cleared only if it still names this store, so destroying an old store after a new
// one became current leaves the new one in place.
PrefsStore::~PrefsStore() {
    Save();
    if (currentPrefs == this) currentPrefs = nullptr;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    const TaggedValue* stored = FindOf(key, ValueType::Int);
    return stored ? stored->Value().get<int>() : defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) { Change(key, TaggedValue{ValueType::Int, value}); }

std::string PrefsStore::GetString(const std::string& key) const { return GetString(key, std::string()); }

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const TaggedValue* stored = FindOf(key, ValueType::String);
    return stored ? stored->Value().get<std::string>() : defaultValue;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Change(key, TaggedValue{ValueType::String, value});
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.Find(key) != nullptr; }

// Deleting an absent key must not set pending_, or the next Save would rewrite the file for
// nothing.
void PrefsStore::DeleteKey(const std::string& key) {
    if (HasKey(key)) Change(key, std::nullopt);
}

bool PrefsStore::Save() {
    if (!pending_) return true;
    // The whole content is serialized each time, so a retry after a failed write also carries the
    // changes made since.
    pending_ = !file_.Write(values_.Serialize());
    return !pending_;
}

// The type is compared here so that the getters' get<T>() only runs on a value stored as that
// type.
const TaggedValue* PrefsStore::FindOf(const std::string& key, ValueType type) const {
    const TaggedValue* stored = values_.Find(key);
    return stored && stored->type == type ? stored : nullptr;
}

// An empty value removes the key. Setting a key to the value it already holds still counts as a
// pending change.
void PrefsStore::Change(const std::string& key, std::optional<TaggedValue> value) {
    values_.Exchange(key, std::move(value));
    pending_ = true;
}

PrefsStore& PrefsStore::Current() {
    if (!currentPrefs) throw std::logic_error("No preferences store is current: call PrefsStore::SetCurrent first");
    return *currentPrefs;
}

void PrefsStore::SetCurrent(PrefsStore* store) { currentPrefs = store; }

} // namespace engine
