// The records the save store checks when its file loads, so a damaged one counts as a damaged file.
#pragma once

#include "engine/storage/SaveStore.h"

namespace mt {

class SaveRecordChecks {
public:
    // The progress tree under "DataAllModel" must read back whole: a store file whose tree is of
    // another type or shape is set aside and its last good copy used.
    static engine::SaveStore::RecordChecks All();
};

} // namespace mt
