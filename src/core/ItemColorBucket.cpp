// One colour bucket of the row.
#include "core/ItemColorBucket.h"

#include "audio/SoundController.h"
#include "catalogue/DataAsset.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace mt {

// Keeps one colour bucket of the row: its colour, its remaining count and its choosing. SetUp
// fills it from a part's marble group, a button press leads to BtnOnClick, and MinusQuantity
// counts down until the row's callback runs. The choice itself is held by the play controller, so
// the buckets find the previously chosen one there.
void ItemColorBucket::Start() {
    if (engine::Button* button = btnOnClick.Get()) {
        engine::Handle<ItemColorBucket> self(this);
        button->AddListener([self] {
            if (SoundController* sound = SoundController::I()) sound->PlayOneShot(SoundType::Click, 1.0f);
            if (self) self->BtnOnClick();
        });
    }
}

void ItemColorBucket::SetUp(int number, std::shared_ptr<const std::vector<int>> _marbleValues,
                            std::function<void()> action) {
    marbleValues = std::move(_marbleValues);
    Number = number;
    Quantity = marbleValues ? static_cast<int>(marbleValues->size()) : 0;
    ShowUI(number);
    ChangeColorBucket = std::move(action);
}

void ItemColorBucket::ShowUI(int number) {
    DataAsset* asset = DataAsset::Shared();
    engine::MaterialRef material = asset ? asset->Material(number) : nullptr;
    if (engine::Image* icon = imgIcon.Get(); icon && material) icon->SetColor(material->color);
}

void ItemColorBucket::BtnOnClick() {
    GamePlayController* gp = GamePlayController::I();
    if (gp == nullptr) return;
    if (ItemColorBucket* previous = gp->itemColorBucketChoose.Get())
        engine::Tweens::Scale(previous->GetTransform(), glm::vec3(1.0f), kScaleSeconds).Detach();
    PartTheModel* part = gp->ChosenPart();
    // Gives the call below an empty list to refer to when the bucket has no group, so neither case
    // copies a vector.
    static const std::vector<int> kNone;
    if (part && !part->ChangeColorFollowBucket(marbleValues ? *marbleValues : kNone)) return;
    gp->itemColorBucketChoose = this;
    engine::Tweens::Scale(GetTransform(), glm::vec3(kChosenScale), kScaleSeconds).Detach();
}

// The early return keeps the callback to a single call per set-up: a count of 2 goes to 1, then to
// 0 with the callback, and further calls do nothing.
void ItemColorBucket::MinusQuantity() {
    if (Quantity == 0) return;
    --Quantity;
    if (Quantity == 0 && ChangeColorBucket) ChangeColorBucket();
}

void ItemColorBucket::OnCloned(const engine::CloneMap& map) {
    imgIcon = map.Remap(imgIcon);
    btnOnClick = map.Remap(btnOnClick);
}

} // namespace mt
