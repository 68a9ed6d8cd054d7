// The click every button of the colouring flow plays, when the sound controller is there to play it.
#pragma once

#include "audio/SoundController.h"

namespace mt {

class UiSound {
public:
    static void Click() {
        if (SoundController* sound = SoundController::I()) sound->PlayOneShot(SoundType::Click, 1.0f);
    }
};

} // namespace mt
