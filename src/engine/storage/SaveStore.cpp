// The typed save store: bool, int, float, text and whole records under string keys, in one JSON file.
#include "engine/storage/SaveStore.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

#include <array>

namespace engine {

namespace {

constexpr std::array kSaveTypes = {ValueType::Bool, ValueType::Int, ValueType::Float, ValueType::String,
                                   ValueType::Record};

SaveStore* currentSave = nullptr;

} // namespace

// By the time the body runs, writer_ has started its thread, but that thread waits for a first
// Submit, so Load has file_ to itself. The checks serve this load only and are not kept.
SaveStore::SaveStore(std::filesystem::path file, std::size_t maxFileBytes, RecordChecks checks)
    : file_(std::move(file), maxFileBytes) {
    file_.Load([this, &checks](std::string_view bytes, std::string* error) {
        auto parsed = ParseContent(bytes, checks, error);
        if (parsed) values_ = std::move(*parsed);
        return parsed.has_value();
    });
}

// Works in two passes: the general parse, then each check against its own record. One failing
// check rejects the whole content.
std::optional<TaggedValues> SaveStore::ParseContent(std::string_view bytes, const RecordChecks& checks,
                                                    std::string* error) {
    // The checks read their records in full, so the parse leaves those to them.
    auto parsed = TaggedValues::Parse(bytes, kSaveTypes, error,
                                      [&checks](std::string_view key) { return checks.find(key) != checks.end(); });
    if (!parsed) return std::nullopt;
    for (const auto& [key, check] : checks) {
        const TaggedValue* stored = parsed->Find(key);
        // An absent record passes, so a file that has never held it still loads.
        if (!stored) continue;
        const std::string where = "entry \"" + key + "\"";
        // The type is tested first, so a check is only ever handed a record.
        if (stored->type != ValueType::Record) {
            if (error) *error = where + " is a " + std::string(TaggedValues::TypeName(stored->type)) + ", not a record";
            return std::nullopt;
        }
        try {
            check(*stored);
        } catch (const std::exception& e) {
            if (error) *error = where + " is damaged: " + BoundedJson::Shorten(e.what());
            return std::nullopt;
        }
    }
    return parsed;
}

// Nothing is flushed here as in PrefsStore, since each Put writes or queues its own text; writer_
// is destroyed after this body and writes what is still queued.
SaveStore::~SaveStore() {
    if (currentSave == this) currentSave = nullptr;
}

bool SaveStore::KeyExists(const std::string& key) const { return values_.Find(key) != nullptr; }

// Never returns without a value of the expected type: absence is reported before a type mismatch,
// each with its own error.
const TaggedValue& SaveStore::Find(const std::string& key, ValueType expected) const {
    const TaggedValue* stored = values_.Find(key);
    if (!stored) throw MissingKeyError("Key \"" + key + "\" was not found in " + FileName());
    if (stored->type != expected) {
        throw SaveTypeError("Key \"" + key + "\" in " + FileName() + " is stored as " +
                            std::string(TaggedValues::TypeName(stored->type)) + ", not as " +
                            std::string(TaggedValues::TypeName(expected)));
    }
    return *stored;
}

void SaveStore::ThrowRecordMismatch(const std::string& key, const std::exception& cause) const {
    throw SaveTypeError("Key \"" + key + "\" in " + FileName() + " holds a record of another shape: " + cause.what());
}

// An absent key short-circuits to true; a present one goes through Put with no value, as a
// foreground write.
bool SaveStore::DeleteKey(const std::string& key) { return !KeyExists(key) || Put(key, std::nullopt); }

// The change is made in values_ first, so the size test measures the exact text that would be
// written. With the default bound of 64 << 20, a text of 67108864 bytes is accepted and one byte
// more is refused.
bool SaveStore::Put(const std::string& key, std::optional<TaggedValue> value, bool inBackground) {
    auto previous = values_.Exchange(key, std::move(value));
    const std::string text = values_.Serialize();
    if (text.size() > file_.MaxBytes()) {
        Log::Error("Key \"{}\" not saved: {} would grow to {} bytes, past its limit of {}", key, FileName(),
                   text.size(), file_.MaxBytes());
        // Puts back what the key held; if it held nothing, previous is empty and the key is
        // removed again.
        values_.Exchange(key, std::move(previous));
        lastSaveError_ = FileName() + " would grow past its size limit";
        return false;
    }
    lastSaveError_.clear();
    if (inBackground) {
        writer_.Submit(text);
        // True here means only that the text was handed over; a failed write shows up later
        // through TakeBackgroundFailure, not in lastSaveError_.
        return true;
    }
    // Waiting for a running write also keeps two threads off file_ and stops an older text from
    // landing after this one.
    writer_.Idle(true); // this text holds everything a queued one would
    if (file_.Write(text)) return true;
    // Unlike the size refusal, a failed write does not roll values_ back: the next text serialized
    // includes this change.
    lastSaveError_ = file_.LastWriteError();
    Log::Warn("Key \"{}\" is kept in memory and goes to {} with the next save that succeeds", key, FileName());
    return false;
}

std::string SaveStore::FileName() const { return file_.Path().filename().string(); }

SaveStore& SaveStore::Current() {
    if (!currentSave) throw std::logic_error("No save store is current: call SaveStore::SetCurrent first");
    return *currentSave;
}

// Null is allowed and leaves no store current, after which Current throws.
void SaveStore::SetCurrent(SaveStore* store) { currentSave = store; }

} // namespace engine
