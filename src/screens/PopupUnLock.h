// The popup that unlocks one model of the catalogue for its price in coins or for a rewarded ad.
#pragma once

#include "core/TypeModel.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace mt {

class PrefabItemModel;

// Nothing opens it in this game: every tile opens its model. It stays complete so a scene can
// offer locked models by calling SetUp and showing it.
class PopupUnLock : public engine::Component {
public:
    engine::Handle<engine::Button> btnUnLockByCoin;
    engine::Handle<engine::Button> btnUnLockByWatchAds;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Text> txtCoin;
    engine::Handle<engine::GameObject> EnoughCoin; // shown while the balance is short of the price
    int coin = 0;
    engine::Handle<PrefabItemModel> _prefabItemModel;
    TypeModel _typeModel = TypeModel::None;

    void Awake() override;
    void OnEnable() override;

    void SetUp(int _coin, PrefabItemModel* prefabItemModel, TypeModel typeModel);
    void OnClickBtnUnLockByCoin();
    void OnClickBtnUnLockByWatchAds();
    void OnClickBtnClose();

    // The popup's objects on a layer of their own under the canvas, hidden.
    static PopupUnLock* Build(engine::Transform* canvas);

private:
    void UnlockRecord() const;
    void HideBadgeAndClose();
};

} // namespace mt
