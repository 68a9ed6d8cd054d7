// The colour-blind aid of the colouring screen: palettes that keep a model's colours apart for a deficiency, or a shape
// per number on the buckets.
#pragma once

#include "catalogue/DataAsset.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "view/ViewAidPrefs.h"

#include <glm/vec3.hpp>

#include <vector>

namespace mt {

class ColorBucketController;
class GamePlayController;

// Follows the stored choice (ViewAidPrefs) frame by frame, so the settings panel only stores it.
// A palette choice swaps the materials asset's number materials for ones of the separated
// colours (same names, so the numbers they stand for never change) and recolours what is on
// show: the coloured marbles of the open model and the bucket icons. Progress is untouched: it
// holds marble ids, never colours. Off and Symbols give the palette back as it was. Symbols
// also put each number's shape (SymbolArt) on its bucket; the lit marbles get theirs from
// MarbleNumbers.
class ColourBlindAid : public engine::Component {
public:
    static constexpr float kSymbolShare = 0.62f; // of the bucket icon's size

    engine::Handle<GamePlayController> gamePlayController;
    engine::Handle<ColorBucketController> bucketRow;

    void OnEnable() override;
    void LateUpdate() override;

    // The colours shown for the palette's numbers under the aid.
    static std::vector<glm::vec3> DisplayedColours(const std::vector<glm::vec3>& base, ColourAid aid);
    // Gives the asset the materials of the aid, made from `base` (the palette's own materials):
    // a number whose colour stays keeps its own material.
    static void ApplyPalette(DataAsset& asset, const std::vector<engine::MaterialRef>& base, ColourAid aid);

private:
    void Apply(ColourAid aid);
    void RecolourModel(const DataAsset& asset) const;
    void RetintBuckets() const;
    void ShowBucketSymbols() const;

    std::vector<engine::MaterialRef> base_; // the palette as loaded, taken before the first change
    engine::Handle<DataAsset> baseOwner_;   // the asset base_ was taken from
    ColourAid applied_ = ColourAid::Off;
};

} // namespace mt
