// The standard analytics event names.
#pragma once

namespace mt {

// Holds the analytics event names as compile-time strings. AnalyticsManager sends them unchanged,
// except LEVEL_CHECKPOINT, which is a prefix: the checkpoint's text is appended to form the name.
class AnalyticsEvent {
public:
    static constexpr const char* LEVEL_START = "level_start";
    static constexpr const char* LEVEL_COMPLETE = "level_complete";
    static constexpr const char* LEVEL_FAIL = "level_fail";
    static constexpr const char* EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
    static constexpr const char* SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
    static constexpr const char* TIMES_PER_FIRST_SECTION = "times_per_first_section";
    static constexpr const char* LEVEL_CHECKPOINT = "level_checkpoint";
};

} // namespace mt
