// The records the save store checks when its file loads, so a damaged one counts as a damaged file.
#include "catalogue/SaveRecordChecks.h"

#include "catalogue/KeyES3Manager.h"
#include "core/DataAllModel.h"

namespace mt {

engine::SaveStore::RecordChecks SaveRecordChecks::All() {
    return {{KeyES3Manager::KeyDataAllModel, engine::SaveStore::CheckAs<DataAllModel>()}};
}

} // namespace mt
