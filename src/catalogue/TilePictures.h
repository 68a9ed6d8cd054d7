// The tile pictures: each model drawn in full colour and uncoloured, as assets named after the model.
#pragma once

#include "core/TypeModel.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <string>

namespace mt {

// Registers "<Name>_full" and "<Name>_default" for every catalogue model: the picture is drawn
// by the installed renderer the first time it is asked for, and kept for the run. Without a
// renderer (headless) the asset is empty and the tile shows its stand-in colour.
class TilePictures {
public:
    static constexpr int kSize = 176; // reference pixels, square
    static constexpr const char* kFullSuffix = "_full";
    static constexpr const char* kDefaultSuffix = "_default";

    static void Register();
    // The same pair for one more model (a player's own, found after start-up).
    static void RegisterModel(TypeModel type);
    // Draws one picture now; nullptr without a renderer or a template.
    static engine::SpriteRef Render(TypeModel type, bool fullColour);
    static std::string AssetName(TypeModel type, bool fullColour);
};

// Asks for one tile picture a frame while the start-up screen waits, so the selection screen
// finds every picture drawn. It removes itself when all are there.
class PictureWarmup : public engine::Component {
public:
    void Update() override;

private:
    int next_ = 0;
};

} // namespace mt
