// libFuzzer entry point for the save store's loader with the progress record check: any file must
// be loaded or refused with a reason, never crash; what loads must survive a write and a reload,
// and the progress record it accepted must decode, by the tree's own reader as by the library's.
#include "catalogue/ProgressRecordText.h"
#include "catalogue/SaveRecordChecks.h"
#include "core/DataAllModel.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

#include "FuzzFile.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::Get().set_level(spdlog::level::off);
    return 0;
}

namespace {

// The tree's own reader takes only the layout its writer gives: whatever it takes, the library
// reads as the same tree.
void CheckOwnReader(std::string_view text) {
    const auto own = mt::ProgressRecordText::Read(text);
    if (!own) return;
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) fuzz::Fail("the tree's reader took text that is not JSON");
    if (nlohmann::json(parsed.get<mt::DataAllModel>()) != nlohmann::json(*own)) fuzz::Fail("the two readers differ");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::SaveStore::RecordChecks checks = mt::SaveRecordChecks::All();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckOwnReader(bytes);
    std::string error;
    const auto first = engine::SaveStore::ParseContent(bytes, checks, &error);
    if (!first) {
        if (error.empty()) fuzz::Fail("refused without a reason");
        return 0;
    }
    if (const engine::TaggedValue* progress = first->Find("DataAllModel")) {
        CheckOwnReader(progress->Text());
        const mt::DataAllModel tree = progress->Value().get<mt::DataAllModel>(); // the check let it in
        const nlohmann::json again = tree;
        if (again.get<mt::DataAllModel>().DataAll.size() != tree.DataAll.size()) fuzz::Fail("progress round trip");
    }
    const std::string written = first->Serialize();
    const auto second = engine::SaveStore::ParseContent(written, checks, &error);
    if (!second) fuzz::Fail("a written store does not read back");
    if (second->Serialize() != written) fuzz::Fail("the round trip changed the store");
    return 0;
}
