// The notification texts asset: one record per kind of day.
#pragma once

#include "services/NotiData.h"

#include <vector>

namespace mt {

struct NotificationConfig {
    std::vector<NotiData> dataList;

    // The first record of that kind, or nullptr.
    const NotiData* FindByType(NotiType type) const;
    // The texts this game ships with: a channel and a record for each kind of day.
    static NotificationConfig Default();
};

} // namespace mt
