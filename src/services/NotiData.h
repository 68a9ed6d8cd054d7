// One kind of notification: its channel, title, candidate bodies, icons and the kind of day it serves.
#pragma once

#include "services/NotiType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mt {

// The channel settings, vibration pattern, fixed identifier and group are the deployment's
// records for the phone's settings; the game reads the channel, title, bodies, icons and kind.
struct NotiData {
    std::string channelID;
    std::string channelName;
    std::string channelDes;
    bool canShowBadge = false;
    bool canBypassDnd = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> virationPattern;
    int explicitID = 0;
    std::string title;
    std::vector<std::string> content;
    std::string group;
    std::string smallIconName;
    std::string largeIconName;
    NotiType notiType = NotiType::NONE;
};

} // namespace mt
