// The typed save store: bool, int, float, text and whole records under string keys, in one JSON file.
#include "engine/storage/SaveStore.h"

#include "engine/core/Log.h"

#include <array>

namespace engine {

namespace {

constexpr std::array kSaveTypes = {ValueType::Bool, ValueType::Int, ValueType::Float, ValueType::String,
                                   ValueType::Record};

SaveStore* currentSave = nullptr;

} // namespace

SaveStore::SaveStore(std::filesystem::path file, std::size_t maxFileBytes) : file_(std::move(file), maxFileBytes) {
    file_.Load([this](std::string_view bytes, std::string* error) {
        auto parsed = TaggedValues::Parse(bytes, kSaveTypes, error);
        if (parsed) values_ = std::move(*parsed);
        return parsed.has_value();
    });
}

SaveStore::~SaveStore() {
    if (currentSave == this) currentSave = nullptr;
}

bool SaveStore::KeyExists(const std::string& key) const { return values_.Find(key) != nullptr; }

const nlohmann::json& SaveStore::Find(const std::string& key, ValueType expected) const {
    const TaggedValue* stored = values_.Find(key);
    if (!stored) throw MissingKeyError("Key \"" + key + "\" was not found in " + FileName());
    if (stored->type != expected) {
        throw SaveTypeError("Key \"" + key + "\" in " + FileName() + " is stored as " +
                            std::string(TaggedValues::TypeName(stored->type)) + ", not as " +
                            std::string(TaggedValues::TypeName(expected)));
    }
    return stored->value;
}

void SaveStore::ThrowRecordMismatch(const std::string& key, const std::exception& cause) const {
    throw SaveTypeError("Key \"" + key + "\" in " + FileName() +
                        " holds a record of another shape: " + cause.what());
}

bool SaveStore::DeleteKey(const std::string& key) { return !KeyExists(key) || Put(key, std::nullopt); }

bool SaveStore::Put(const std::string& key, std::optional<TaggedValue> value) {
    auto previous = values_.Exchange(key, std::move(value));
    const std::string text = values_.Serialize();
    if (text.size() > file_.MaxBytes()) {
        Log::Error("Key \"{}\" not saved: {} would grow to {} bytes, past its limit of {}", key, FileName(),
                   text.size(), file_.MaxBytes());
        values_.Exchange(key, std::move(previous));
        return false;
    }
    if (file_.Write(text)) return true;
    Log::Warn("Key \"{}\" is kept in memory and goes to {} with the next save that succeeds", key, FileName());
    return false;
}

std::string SaveStore::FileName() const { return file_.Path().filename().string(); }

SaveStore& SaveStore::Current() {
    if (!currentSave) throw std::logic_error("No save store is current: call SaveStore::SetCurrent first");
    return *currentSave;
}

void SaveStore::SetCurrent(SaveStore* store) { currentSave = store; }

} // namespace engine
