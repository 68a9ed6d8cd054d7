// libFuzzer entry point for the preferences store's loader: any file is loaded or refused with a
// reason, never a crash, and what loads survives a write and a reload unchanged.
#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"

#include "FuzzFile.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::Get().set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto first = engine::PrefsStore::ParseContent(bytes, &error);
    if (!first) {
        if (error.empty()) fuzz::Fail("refused without a reason");
        return 0;
    }
    const std::string written = first->Serialize();
    const auto second = engine::PrefsStore::ParseContent(written, &error);
    if (!second) fuzz::Fail("a written store does not read back");
    if (second->Serialize() != written) fuzz::Fail("the round trip changed the store");
    return 0;
}
