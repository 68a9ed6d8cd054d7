// The ad service's user identifier: random per install, kept in the preferences store.
#pragma once

#include <string>

namespace mt {

// Never a hardware or system identifier, and never logged: 32 random hexadecimal digits made on
// the first run and kept under "AdUserId" (flushed at once, so a crash cannot make a second one).
class AdUserId {
public:
    static constexpr const char* kKey = "AdUserId";

    static std::string Get();
    static bool IsWellFormed(const std::string& id);
};

} // namespace mt
