// The records the save store checks when its file loads, so a damaged one counts as a damaged file.
#include "catalogue/SaveRecordChecks.h"

#include "catalogue/KeyES3Manager.h"
#include "catalogue/ProgressRecordText.h"
#include "core/DataAllModel.h"
#include "engine/core/Log.h"

namespace mt {

namespace {

// The selection screen decodes the tree again when it loads it, and that decoding is the one that
// reports what it drops; this one only decides whether the file is sound, so its warnings would
// say everything twice.
class QuietWarnings {
public:
    QuietWarnings() : level_(engine::Log::Get().level()) {
        engine::Log::Get().set_level(std::max(level_, spdlog::level::err));
    }
    ~QuietWarnings() { engine::Log::Get().set_level(level_); }
    QuietWarnings(const QuietWarnings&) = delete;
    QuietWarnings& operator=(const QuietWarnings&) = delete;

private:
    spdlog::level::level_enum level_;
};

} // namespace

engine::SaveStore::RecordChecks SaveRecordChecks::All() {
    return {{KeyES3Manager::KeyDataAllModel, [](const engine::TaggedValue& stored) {
                 if (ProgressRecordText::ReadAndKeep(stored)) return; // as written: sound without the library
                 const QuietWarnings quiet;
                 (void)stored.Value().get<DataAllModel>();
             }}};
}

} // namespace mt
