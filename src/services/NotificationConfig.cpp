// Finding a notification record by kind, and the game's own notification texts.
#include "services/NotificationConfig.h"

#include <algorithm>

namespace mt {

// Supplies the notification texts and looks them up by kind of day, scanning the records in order
// and returning a pointer into dataList. That pointer holds only while the config lives and its
// list is unchanged.
const NotiData* NotificationConfig::FindByType(NotiType type) const {
    auto it = std::find_if(dataList.begin(), dataList.end(), [type](const NotiData& d) { return d.notiType == type; });
    return it == dataList.end() ? nullptr : &*it;
}

NotificationConfig NotificationConfig::Default() {
    // Fills the fields that all the shipped records share in one place. The channel id doubles as
    // the group, and fields not set here, such as the vibration pattern, keep the defaults of
    // NotiData.
    auto record = [](const char* channel, const char* name, const char* title, std::vector<std::string> bodies,
                     NotiType type) {
        NotiData d;
        d.channelID = channel;
        d.channelName = name;
        d.channelDes = "Reminders to come back and colour";
        d.title = title;
        d.content = std::move(bodies);
        d.group = channel;
        d.smallIconName = "icon_small";
        d.largeIconName = "icon_large";
        d.notiType = type;
        return d;
    };
    NotificationConfig config;
    // One record for each kind except NONE, so looking up NONE in this config gives nullptr.
    config.dataList = {
        record("weekday", "Weekday reminders", "A model is waiting",
               {"Your marbles are waiting for their colours.", "Ten minutes, one model: ready for a break?",
                "Pick up where you left off."},
               NotiType::Monday_Thursday),
        record("friday", "Friday reminders", "Friday colouring",
               {"End the week with a splash of colour.", "A new model for the weekend?"}, NotiType::Friday),
        record("weekend", "Weekend reminders", "Weekend of colour",
               {"Relax and colour a model today.", "Your rainbow is only half done!",
                "Time for a calm colouring session."},
               NotiType::Weekend),
    };
    return config;
}

} // namespace mt
