// Applying the colour-blind aid: the palette swap, recolouring what is on show, the bucket symbols.
#include "view/ColourBlindAid.h"

#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameUi.h"
#include "view/SymbolArt.h"

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

// Keeps the colouring screen in step with the stored colour aid. LateUpdate compares the stored
// choice with applied_ and, when the choice or the shared asset has changed, runs Apply, which
// swaps the materials and then repaints the marbles and buckets that show them. Each swap starts
// from base_, so one aid does not build on another's result. The symbols are brought up to date
// every frame; a bucket's symbol is found again by this name, not through a stored handle.
constexpr const char* kSymbolName = "imgSymbol";

engine::Image* FindSymbol(const ItemColorBucket& bucket) {
    const engine::Image* icon = bucket.imgIcon.Get();
    if (icon == nullptr) return nullptr;
    for (engine::Transform* child : icon->GetTransform().Children())
        if (child->GetGameObject().Name() == kSymbolName) return child->GetGameObject().GetComponent<engine::Image>();
    return nullptr;
}

// Over the icon, in its middle, taking no press.
engine::Image* MakeSymbol(const ItemColorBucket& bucket) {
    engine::Image* icon = bucket.imgIcon.Get();
    if (icon == nullptr) return nullptr;
    const engine::RectTransform* rect = icon->GetGameObject().GetComponent<engine::RectTransform>();
    // Falls back to 80 by 80 when the icon has no rect, which gives a symbol side of 80 * 0.62 =
    // 49.6.
    const glm::vec2 side = (rect ? rect->SizeDelta() : glm::vec2(80.0f)) * ColourBlindAid::kSymbolShare;
    engine::Image* symbol = UiKit::Icon(icon->GetGameObject(), kSymbolName, UiPlace::At({0.0f, 0.0f}, side),
                                        SymbolArt::Symbol(bucket.Number));
    symbol->SetRaycastTarget(false);
    return symbol;
}

} // namespace

std::vector<glm::vec3> ColourBlindAid::DisplayedColours(const std::vector<glm::vec3>& base, ColourAid aid) {
    const std::optional<Deficiency> deficiency = ViewAidPrefs::DeficiencyOf(aid);
    return deficiency ? ColourVision::Separate(base, *deficiency) : base;
}

void ColourBlindAid::ApplyPalette(DataAsset& asset, const std::vector<engine::MaterialRef>& base, ColourAid aid) {
    // One entry per material, white for a missing one, so index n means the same number in
    // colours, shown and base.
    std::vector<glm::vec3> colours;
    for (const engine::MaterialRef& m : base)
        colours.push_back(m ? glm::vec3(m->color) : glm::vec3(1.0f));
    const std::vector<glm::vec3> shown = DisplayedColours(colours, aid);
    // The whole palette goes back first, so a number changed by the previous aid but not by this
    // one gets its own material again.
    asset.listMaterials = base;
    for (std::size_t n = 0; n < base.size(); ++n) {
        if (!base[n] || shown[n] == colours[n]) continue;
        // Changes a copy: base and the asset's list point to the same material objects, so writing
        // to the original would alter the palette kept in base_ as well.
        auto changed = std::make_shared<engine::Material>(*base[n]);
        changed->color = glm::vec4(shown[n], base[n]->color.a);
        asset.listMaterials[n] = std::move(changed);
    }
}

void ColourBlindAid::OnEnable() { Apply(ViewAidPrefs::GetColourAid()); }

void ColourBlindAid::LateUpdate() {
    const ColourAid wanted = ViewAidPrefs::GetColourAid();
    if (wanted != applied_ || baseOwner_.Get() != DataAsset::Shared()) Apply(wanted);
    ShowBucketSymbols();
}

void ColourBlindAid::Apply(ColourAid aid) {
    DataAsset* asset = DataAsset::Shared();
    // applied_ is left as it was, so LateUpdate tries again for as long as the stored choice
    // differs from it.
    if (asset == nullptr) return;
    if (baseOwner_.Get() != asset) {
        // Taken only when the asset is a different one: after ApplyPalette its list can hold
        // swapped materials, and reading it again would separate colours that are already
        // separated.
        base_ = asset->listMaterials;
        baseOwner_ = asset;
    }
    ApplyPalette(*asset, base_, aid);
    applied_ = aid;
    RecolourModel(*asset);
    RetintBuckets();
    ShowBucketSymbols();
}

void ColourBlindAid::RecolourModel(const DataAsset& asset) const {
    const GamePlayController* gp = gamePlayController.Get();
    const ModelController* model = gp ? gp->model.Get() : nullptr;
    if (model == nullptr) return;
    for (const auto& handle : model->PartTheModelList)
        if (const PartTheModel* part = handle.Get())
            for (const MarblesHandle& marble : part->MarblesList)
                if (marble && marble->IsColored()) marble->ChangeColor(&asset);
}

void ColourBlindAid::RetintBuckets() const {
    if (const ColorBucketController* row = bucketRow.Get())
        for (const auto& handle : row->ColorBucket)
            if (ItemColorBucket* bucket = handle.Get(); bucket && bucket->GetGameObject().ActiveSelf())
                bucket->ShowUI(bucket->Number);
}

void ColourBlindAid::ShowBucketSymbols() const {
    const ColorBucketController* row = bucketRow.Get();
    if (row == nullptr) return;
    const bool on = applied_ == ColourAid::Symbols;
    for (const auto& handle : row->ColorBucket) {
        const ItemColorBucket* bucket = handle.Get();
        if (bucket == nullptr) continue;
        engine::Image* symbol = FindSymbol(*bucket);
        if (!on) {
            // Switching symbols off hides the ones already made and creates none; a hidden one is
            // used again when they come back on.
            if (symbol != nullptr) symbol->GetGameObject().SetActive(false);
            continue;
        }
        if (symbol == nullptr) symbol = MakeSymbol(*bucket);
        if (symbol == nullptr) continue;
        // The bucket may have taken another number since its symbol was made, so the shape is set
        // each time.
        symbol->SetSprite(SymbolArt::Symbol(bucket->Number));
        symbol->GetGameObject().SetActive(true);
    }
}

} // namespace mt
