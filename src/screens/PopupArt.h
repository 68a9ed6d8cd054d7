// Generated artwork of the popups (stars, switches, coins, a close cross), drawn once per run.
#pragma once

#include "engine/render/Sprite.h"

namespace mt {

// Every sprite is painted into a small texture the first time it is asked for and then shared,
// so the popups need no image files. White parts take the image's tint; coloured ones keep
// their own colours, which is what lets an on picture and an off picture differ by sprite alone.
class PopupArt {
public:
    static engine::SpriteRef Rounded(); // sliced white rounded rectangle for panels and buttons
    static engine::SpriteRef Disc();    // white disc
    static engine::SpriteRef Star(bool gold);
    static engine::SpriteRef Cross(); // white cross on a clear ground
    static engine::SpriteRef Coin();
    static engine::SpriteRef Gear(); // white gear with a hole
    // A toggle: a pill track with its knob, green on the right when on, grey on the left when off.
    static engine::SpriteRef Switch(bool on);
};

} // namespace mt
