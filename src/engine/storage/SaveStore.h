// The typed save store: bool, int, float, text and whole records under string keys, in one JSON file.
#pragma once

#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/SaveErrors.h"
#include "engine/storage/StoreFile.h"
#include "engine/storage/TaggedValues.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

// A record is a class nlohmann::json converts both ways through to_json / from_json found by
// argument-dependent lookup (NLOHMANN_DEFINE_TYPE_* declares exactly these).
template <class T>
concept SaveRecord = std::is_class_v<T> && std::default_initializable<T> &&
    requires(nlohmann::json& out, const nlohmann::json& in, const T& value, T& target) {
    to_json(out, value);
    from_json(in, target);
};

// Only these types, so that a double, a long or a text literal cannot slip in as something else.
template <class T>
concept SaveValue = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> ||
    std::same_as<T, std::string> || SaveRecord<T>;

// Every value is stored with its type, and loads must ask for that same type (a bool never reads
// back as an int). Each Save and DeleteKey rewrites the file durably by itself: the game never
// flushes this store and relies on every save being kept. The file scheme (the last good copy in
// "<file>.bak", damaged files kept aside as "<file>.corrupt-<UTC time>", which of the two files is
// whole at each instant of a write) is described in StoreFile.h. A write that fails is logged and
// reported by a false return; the value stays in memory and reaches the disk with the next write
// that succeeds. Main thread only.
//
// Record checks: a record the game cannot do without (the progress tree) is checked when the file
// loads, not when the game first asks for it. A file whose checked record is of another type or
// shape is damaged as a whole: it is kept aside and the last good copy is used, where a later
// load would only have failed and left the game to start afresh and save over the good copy.
// A check that decoded its record in full may keep the result for the game's load to take
// (TakeDecodedRecord), so the file's largest record is read once.
class SaveStore {
public:
    static constexpr std::size_t kDefaultMaxFileBytes = std::size_t{64} << 20;

    // Throws (anything derived from std::exception) when the stored record is not sound. The record
    // may come as its text alone: its Value() parses it, and throws when it is not JSON.
    using RecordCheck = std::function<void(const TaggedValue& stored)>;
    using RecordChecks = std::map<std::string, RecordCheck, std::less<>>;

    // Loads the file (or its last good copy) at once; a missing or unusable file gives an empty store.
    explicit SaveStore(std::filesystem::path file, std::size_t maxFileBytes = kDefaultMaxFileBytes,
                       RecordChecks checks = {});

    // The content of a store file, as the constructor reads it; nullopt (and the first fault in
    // *error) when it is not usable.
    static std::optional<TaggedValues> ParseContent(std::string_view bytes, const RecordChecks& checks,
                                                    std::string* error);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool KeyExists(const std::string& key) const;

    // Throws MissingKeyError when the key is absent and SaveTypeError when it holds another type
    // (or a record whose from_json fails); both messages name the key.
    template <SaveValue T>
    T Load(const std::string& key) const {
        return Decode<T>(key, Find(key, TypeOf<T>()).Value());
    }

    // The default stands in only for an absent key; a key of another type still throws SaveTypeError.
    template <SaveValue T>
    T Load(const std::string& key, const T& defaultValue) const {
        return KeyExists(key) ? Load<T>(key) : defaultValue;
    }

    // False when the file could not be written (see above) or the value would take the file past
    // its size bound; in that last case the value is refused and the key keeps what it held.
    template <SaveValue T>
    bool Save(const std::string& key, const T& value) {
        return Put(key, TaggedValue{TypeOf<T>(), Encode(value)});
    }

    // As Save, except that the file is written on a worker thread: the value is stored and the
    // whole file encoded at once, and the durable write (flushes and renames) runs behind the
    // frame. A write that fails there is reported by the next TakeBackgroundFailure; the value
    // stays and reaches the disk with the next write that succeeds. Any Save or DeleteKey waits
    // for a write still running first, so the file always ends with the latest content.
    template <SaveValue T>
    bool SaveInBackground(const std::string& key, const T& value) {
        return Put(key, TaggedValue{TypeOf<T>(), Encode(value)}, true);
    }
    // Why the latest background write failed, once; nullopt when it succeeded.
    std::optional<std::string> TakeBackgroundFailure() { return writer_.TakeFailure(); }
    // Returns once the background write handed over last is on the disk (or has failed).
    void WaitForBackgroundWrite() { writer_.Idle(false); }

    // For a record with an encoder of its own, faster than the library's: Save, SaveInBackground and
    // Load of a record by its JSON text. The text must be one JSON value, as its to_json would give
    // (a text that is not JSON would make the whole file unreadable); LoadRecordText throws as Load does.
    bool SaveRecordText(const std::string& key, std::string text) {
        return Put(key, TaggedValue::FromText(ValueType::Record, std::move(text)));
    }
    bool SaveRecordTextInBackground(const std::string& key, std::string text) {
        return Put(key, TaggedValue::FromText(ValueType::Record, std::move(text)), true);
    }
    const std::string& LoadRecordText(const std::string& key) const { return Find(key, ValueType::Record).Text(); }
    // What the key's record check kept of the record it decoded, handed over once
    // (TaggedValue::TakeDecoded), or nullptr; throws as Load does.
    template <class T>
    std::shared_ptr<T> TakeDecodedRecord(const std::string& key) const {
        return Find(key, ValueType::Record).TakeDecoded<T>();
    }

    // Durable like Save; deleting an absent key writes nothing and succeeds.
    bool DeleteKey(const std::string& key);

    // Why the latest Save or DeleteKey failed, in a few words; empty after a success.
    const std::string& LastSaveError() const { return lastSaveError_; }

    // The store of the running game, reached from anywhere without passing it along.
    // Current() throws std::logic_error while none is set; a store unsets itself when destroyed.
    static SaveStore& Current();
    static void SetCurrent(SaveStore* store);

private:
    template <class T>
    static constexpr ValueType TypeOf() {
        if constexpr (std::same_as<T, bool>) return ValueType::Bool;
        else if constexpr (std::same_as<T, int>) return ValueType::Int;
        else if constexpr (std::same_as<T, float>) return ValueType::Float;
        else if constexpr (std::same_as<T, std::string>) return ValueType::String;
        else return ValueType::Record;
    }

    template <class T>
    static nlohmann::json Encode(const T& value) {
        if constexpr (std::same_as<T, float>) return TaggedValues::EncodeFloat(value);
        else return nlohmann::json(value);
    }

    template <class T>
    T Decode(const std::string& key, const nlohmann::json& value) const {
        if constexpr (std::same_as<T, float>) return TaggedValues::DecodeFloat(value);
        else if constexpr (TypeOf<T>() != ValueType::Record) return value.get<T>();
        else return DecodeRecord<T>(key, value);
    }

    template <class T>
    T DecodeRecord(const std::string& key, const nlohmann::json& value) const {
        try {
            return value.get<T>();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            ThrowRecordMismatch(key, e);
        }
    }

    const TaggedValue& Find(const std::string& key, ValueType expected) const;
    bool Put(const std::string& key, std::optional<TaggedValue> value, bool inBackground = false);
    [[noreturn]] void ThrowRecordMismatch(const std::string& key, const std::exception& cause) const;
    std::string FileName() const;

    StoreFile file_;
    TaggedValues values_;
    std::string lastSaveError_;
    BackgroundWriter writer_{file_}; // last: it stops (writing what is queued) before the rest goes
};

} // namespace engine
