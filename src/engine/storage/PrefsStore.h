// The preferences store: int and text values under string keys, written to disk when flushed.
#pragma once

#include "engine/storage/StoreFile.h"
#include "engine/storage/TaggedValues.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Changes (sets and deletes) stay in memory until Save() writes them all at once, durably and
// with the same file scheme and damage handling as the save store (see StoreFile.h); whatever is
// still pending when the store is destroyed is flushed then, so quitting keeps it too.
// A get of a key that holds the other type answers the default, as an absent key does.
// Main thread only.
class PrefsStore {
public:
    static constexpr std::size_t kDefaultMaxFileBytes = std::size_t{64} << 20;

    explicit PrefsStore(std::filesystem::path file, std::size_t maxFileBytes = kDefaultMaxFileBytes);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    // Empty when absent.
    std::string GetString(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    // Writes the pending changes; true when there were none. On failure (logged) they stay
    // pending, so a later Save or the destructor tries again.
    bool Save();

    // The content of a preferences file, as the constructor reads it; nullopt (and the first fault
    // in *error) when it is not usable.
    static std::optional<TaggedValues> ParseContent(std::string_view bytes, std::string* error);

    // The store of the running game; Current() throws std::logic_error while none is set, and a
    // store unsets itself when destroyed.
    static PrefsStore& Current();
    static void SetCurrent(PrefsStore* store);

private:
    const TaggedValue* FindOf(const std::string& key, ValueType type) const;
    void Change(const std::string& key, std::optional<TaggedValue> value);

    StoreFile file_;
    TaggedValues values_;
    bool pending_ = false;
};

} // namespace engine
