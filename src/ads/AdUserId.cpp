// Making and keeping the per-install ad user identifier.
#include "ads/AdUserId.h"

#include "engine/storage/PrefsStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace mt {

namespace {
constexpr std::size_t kDigits = 32;

std::string Fresh() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    std::string id;
    for (std::size_t i = 0; i < kDigits; ++i)
        id += fmt::format("{:x}", hex(device));
    return id;
}
} // namespace

bool AdUserId::IsWellFormed(const std::string& id) {
    return id.size() == kDigits &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string AdUserId::Get() {
    engine::PrefsStore* prefs = nullptr;
    try {
        prefs = &engine::PrefsStore::Current();
    } catch (const std::logic_error&) {
        return Fresh(); // no store this run: an identifier for this run only
    }
    std::string id = prefs->GetString(kKey);
    if (IsWellFormed(id)) return id;
    id = Fresh();
    prefs->SetString(kKey, id);
    prefs->Save();
    return id;
}

} // namespace mt
