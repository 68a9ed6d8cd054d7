// Names of the sound identifiers, for log lines.
#include "audio/SoundType.h"

namespace mt {

// Spells out each sound identifier, which also names the built effect clips; a new enumerator
// without a case here would get the empty name at the end.
std::string_view SoundTypeName(SoundType type) {
    switch (type) {
    case SoundType::None:
        return "None";
    case SoundType::BallImpact1:
        return "BallImpact1";
    case SoundType::BallImpact2:
        return "BallImpact2";
    case SoundType::BallImpact3:
        return "BallImpact3";
    case SoundType::Win:
        return "Win";
    case SoundType::BGMagnet:
        return "BGMagnet";
    case SoundType::Click:
        return "Click";
    }
    return "";
}

} // namespace mt
