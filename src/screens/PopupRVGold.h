// The reward popup that closes a win: Continue for the model's gold, or a rewarded ad for the arrow's multiple.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace mt {

// The popup pays: each finished model is worth goldPerModel coins. Continue adds that amount to
// the balance; a completed rewarded ad adds the amount the arrow's zone multiplied it to (as
// shown on the ad button when it was pressed), then, once the ad has left the screen, fifteen
// coins fly into the gold icon. The MREC shown with it gets a place of its own in the layout.
class PopupRVGold : public engine::Component {
public:
    static constexpr int kCoinCount = 15;
    static constexpr float kMinFlightSeconds = 0.4f;
    static constexpr float kMaxFlightSeconds = 1.1f;
    // Where the coins start from, relative to the panel's centre: just under the model's gold.
    static constexpr glm::vec2 kCoinsFrom{0.0f, 108.0f};

    int amountGoldPlus = 0;
    int amountGoldPlusAds = 0;
    engine::Handle<engine::Text> txtAmountGold; // the balance
    engine::Handle<engine::Image> iconGold;     // where the coins fly to
    engine::Handle<engine::Text> txtGoldPlus;   // the model's gold
    engine::Handle<engine::Text> txtGoldSeeAds; // the gold for watching the ad
    engine::Handle<engine::Animator> anmArrow;
    engine::Handle<engine::Button> btnContinue;
    engine::Handle<engine::Button> btnArrow;
    engine::Handle<engine::GameObject> objCoin;        // template of one flying coin
    engine::Handle<engine::GameObject> parentCoinAnim; // stays visible after the popup hides
    int speed = 240;                                   // half-width of the band the coins start in
    engine::Handle<engine::GameObject> _panelRating;
    int goldPerModel = 50;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A resized window gets the popup laid out again, the MREC moved with it.
    void LateUpdate() override;

    void OnClickButtonContinue();
    void OnClickButtonAds();
    void MultiplyAmountGold(int number);
    void Animate();
    // The model's gold on show: the base amount and its texts.
    void SetAmountGold(int amountGold);
    // Adds to the stored balance ("Coin"; never stored reads as 0).
    void SaveCoin(int moneyPlus);

    // The popup on a layer of its own under the canvas (hidden), with the coin layer above it.
    static PopupRVGold* Build(engine::Transform* canvas);
    // Places the balance, the panel, the MREC's slot and the coins' start for the window's shape.
    void LayOut();

private:
    static void SetInputActive(bool active);
    void CloseWithCoinBurst();
    // Hands the MREC's slot, in screen pixels, to the ad service.
    void PlaceMRec() const;
    void ShowBalance();
    // Where the gold icon is, in the coin parent's own units.
    glm::vec2 CoinTarget() const;

    engine::Handle<engine::RectTransform> balance_;
    engine::Handle<engine::RectTransform> panel_;
    engine::Handle<engine::RectTransform> mrecSlot_;
    glm::vec2 laidOutFor_{-1.0f};
};

} // namespace mt
