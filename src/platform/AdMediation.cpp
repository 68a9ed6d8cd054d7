// Names of the ad formats.
#include "platform/AdMediation.h"

namespace platform {

// Maps each ad format to a fixed upper-case name; a value outside the enumerators falls past the
// switch to UNKNOWN.
const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "INTER";
    case AdFormat::Rewarded:
        return "REWARDED";
    case AdFormat::Banner:
        return "BANNER";
    case AdFormat::Mrec:
        return "MREC";
    case AdFormat::AppOpen:
        return "APPOPEN";
    }
    return "UNKNOWN";
}

} // namespace platform
