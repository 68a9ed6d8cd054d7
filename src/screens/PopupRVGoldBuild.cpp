// The reward popup's layout: the balance on top, the model's gold, the multiplier bar and its two buttons.
#include "screens/PopupRVGold.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/Arrow.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "screens/PopupRVGoldLayout.h"

#include <array>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

constexpr int kSortingOrder = 20;
constexpr int kCoinSortingOrder = 25; // the flying coins pass over the popup
constexpr glm::vec2 kGoldAt{0.0f, 128.0f};
constexpr float kZoneBarY = -20.0f;
constexpr float kZoneWidth = 108.0f;
constexpr float kZoneHeight = 64.0f;
constexpr float kCoinSize = 56.0f;

struct Zone {
    const char* name;
    glm::vec4 color;
};
constexpr std::array<Zone, 5> kZones{{{"x2", GameUi::kBlue},
                                      {"x3", GameUi::kGreen},
                                      {"x5", GameUi::kOrange},
                                      {"x3", GameUi::kGreen},
                                      {"x2", GameUi::kBlue}}};

engine::RectTransform* BuildBalance(GameObject& layer, PopupRVGold& popup) {
    engine::Image* pill =
        GameUi::Panel(layer, "Balance", UiPlace::At({0.0f, 0.0f}, PopupRVGoldLayout::kBalanceSize), GameUi::kWhite);
    popup.iconGold = UiKit::Icon(pill->GetGameObject(), "iconGold",
                                 {{0.0f, 0.5f}, {0.0f, 0.5f}, {44.0f, 0.0f}, {60.0f, 60.0f}}, PopupArt::Coin());
    popup.txtAmountGold =
        GameUi::Label(pill->GetGameObject(), "txtAmountGold",
                      {{0.0f, 0.0f}, {1.0f, 1.0f}, {36.0f, 0.0f}, {-72.0f, 0.0f}}, "0", 36, GameUi::kInk, true);
    return pill->GetGameObject().GetComponent<engine::RectTransform>();
}

void BuildMultiplierBar(GameObject& panel, PopupRVGold& popup) {
    const float width = kZoneWidth * static_cast<float>(kZones.size());
    GameObject* bar =
        UiKit::Node(&panel.GetTransform(), "ZoneBar", UiPlace::At({0.0f, kZoneBarY}, {width, kZoneHeight}));
    for (std::size_t i = 0; i < kZones.size(); ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * kZoneWidth - width * 0.5f;
        engine::Image* zone = GameUi::Panel(*bar, kZones[i].name,
                                            UiPlace::At({x, 0.0f}, {kZoneWidth - 6.0f, kZoneHeight}), kZones[i].color);
        zone->SetRaycastTarget(false);
        zone->GetGameObject().SetTag(Arrow::kZoneTag);
        GameUi::Label(zone->GetGameObject(), "Label", UiPlace::Fill(), kZones[i].name, 32, GameUi::kWhite, true);
    }
    GameObject* pointer = UiKit::Node(&bar->GetTransform(), "Arrow", UiPlace::At({0.0f, 0.0f}, {30.0f, 104.0f}));
    auto* arrow = pointer->AddComponent<Arrow>();
    arrow->popupRvGold = &popup;
    GameUi::Panel(*pointer, "Outline", UiPlace::Fill(), GameUi::kWhite)->SetRaycastTarget(false);
    GameUi::Panel(*pointer, "Needle", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-10.0f, -10.0f}}, GameUi::kInk)
        ->SetRaycastTarget(false);
}

void BuildAdButton(GameObject& panel, PopupRVGold& popup) {
    popup.btnArrow =
        GameUi::Button(panel, "btnArrow", UiPlace::At({0.0f, -150.0f}, {480.0f, 110.0f}), "", GameUi::kGreen);
    GameObject& face = popup.btnArrow->GetGameObject();
    engine::Image* badge = GameUi::Panel(face, "AdBadge", UiPlace::At({-170.0f, 0.0f}, {84.0f, 56.0f}), GameUi::kWhite);
    badge->SetRaycastTarget(false);
    GameUi::Label(badge->GetGameObject(), "Label", UiPlace::Fill(), "AD", 30, GameUi::kGreen, true);
    UiKit::Icon(face, "Coin", UiPlace::At({-70.0f, 0.0f}, {64.0f, 64.0f}), PopupArt::Coin());
    popup.txtGoldSeeAds = GameUi::Label(face, "txtGoldSeeAds", UiPlace::At({70.0f, 0.0f}, {220.0f, 80.0f}), "0", 52,
                                        GameUi::kWhite, true);
}

engine::RectTransform* BuildPanel(GameObject& layer, PopupRVGold& popup) {
    GameObject& panel =
        GameUi::Panel(layer, "Panel", UiPlace::At({0.0f, 0.0f}, PopupRVGoldLayout::kPanelSize), GameUi::kPanel)
            ->GetGameObject();
    GameUi::Label(panel, "Title", UiPlace::At({0.0f, 262.0f}, {560.0f, 70.0f}), "Amazing!", 60, GameUi::kOrange, true);
    GameUi::Label(panel, "Subtitle", UiPlace::At({0.0f, 205.0f}, {560.0f, 44.0f}), "Your picture is complete", 32,
                  GameUi::kSoftInk);
    popup.txtGoldPlus = GameUi::CoinAmount(panel, "txtGoldPlus", UiPlace::At(kGoldAt, {300.0f, 90.0f}), "+0", 68);
    GameUi::Label(panel, "Hint", UiPlace::At({0.0f, 58.0f}, {560.0f, 40.0f}), "Watch an ad for the arrow's bonus", 28,
                  GameUi::kSoftInk);
    BuildMultiplierBar(panel, popup);
    BuildAdButton(panel, popup);
    popup.btnContinue =
        GameUi::Button(panel, "btnContinue", UiPlace::At({0.0f, -262.0f}, {340.0f, 84.0f}), "Continue", GameUi::kGrey);
    return panel.GetComponent<engine::RectTransform>();
}

GameObject* BuildCoinTemplate() {
    GameObject* coin = UiKit::TemplateNode(nullptr, "objCoin", UiPlace::At({0.0f, 0.0f}, glm::vec2(kCoinSize)));
    auto* image = coin->AddComponent<engine::Image>();
    image->SetSprite(PopupArt::Coin());
    image->SetRaycastTarget(false);
    return coin;
}

} // namespace

PopupRVGold* PopupRVGold::Build(engine::Transform* canvas) {
    GameObject* layer = UiKit::Layer(canvas, "PopupRVGold", kSortingOrder, false);
    auto* popup = layer->AddComponent<PopupRVGold>();
    GameUi::Backdrop(*layer);
    popup->balance_ = BuildBalance(*layer, *popup);
    popup->panel_ = BuildPanel(*layer, *popup);
    // Nothing is drawn here: it marks the MREC's place, which the ad service fills.
    popup->mrecSlot_ =
        UiKit::Node(&layer->GetTransform(), "MrecSlot", UiPlace::At({0.0f, 0.0f}, PopupRVGoldLayout::kMrecSize))
            ->GetComponent<engine::RectTransform>();
    GameObject* coins = UiKit::Layer(canvas, "CoinAnimLayer", kCoinSortingOrder, true);
    popup->parentCoinAnim =
        UiKit::Node(&coins->GetTransform(), "parentCoinAnim", UiPlace::At(PopupRVGold::kCoinsFrom, {0.0f, 0.0f}));
    popup->objCoin = BuildCoinTemplate();
    popup->LayOut();
    return popup;
}

} // namespace mt
