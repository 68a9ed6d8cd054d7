// A sound table asset: one audio clip per sound identifier.
#pragma once

#include "audio/SoundType.h"
#include "engine/audio/AudioClip.h"

#include <map>

namespace mt {

struct SoundData {
    std::map<SoundType, engine::AudioClipRef> soundCollection;

    // The clip for the type; a missing entry logs "SoundCollection does not have <Type>" and gives nullptr.
    engine::AudioClipRef GetSound(SoundType soundType) const;
};

} // namespace mt
