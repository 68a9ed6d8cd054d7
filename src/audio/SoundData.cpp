// Looking a clip up in a sound table.
#include "audio/SoundData.h"

#include "engine/core/Log.h"

namespace mt {

engine::AudioClipRef SoundData::GetSound(SoundType soundType) const {
    auto it = soundCollection.find(soundType);
    if (it == soundCollection.end()) {
        engine::Log::Error("SoundCollection does not have {}", SoundTypeName(soundType));
        return nullptr;
    }
    return it->second;
}

} // namespace mt
