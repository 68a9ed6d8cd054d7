// The reward popup's layout: the balance on top, the model's gold, the multiplier bar and its two buttons.
#include "screens/PopupRVGold.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/Arrow.h"
#include "screens/PopupArt.h"
#include "screens/PopupRVGoldLayout.h"
#include "screens/PopupUi.h"

#include <array>

namespace mt {

namespace {

using engine::GameObject;

// Creates the reward popup's objects and hands the ones it works with back to PopupRVGold through
// its handles. Build adds the popup component first, because the helper builders write their
// buttons, texts and icon straight into it as they go. Sizes and offsets inside the panel are
// fixed here, while the balance, the panel and the MREC slot start at the centre and wait for
// LayOut. That call comes last, once the rects and the coin parent exist.
constexpr int kSortingOrder = 20;
constexpr int kCoinSortingOrder = 25; // the flying coins pass over the popup
// The flying coins start at PopupRVGold::kCoinsFrom, 20 units below this point (108 against 128),
// so moving the amount means moving that constant too.
constexpr glm::vec2 kGoldAt{0.0f, 128.0f};
// The pointer is 104 tall and centred on the bar, so its lowest point is -20 - 52 = -72 from the
// panel's centre. PopupRVGoldLayout::kArrowStripBottom holds the same number to keep the MREC
// below the strip in a wide window; change them together.
constexpr float kZoneBarY = -20.0f;
constexpr float kZoneWidth = 108.0f;
constexpr float kZoneHeight = 64.0f;
constexpr float kCoinSize = 56.0f;

// One multiplier zone; the name is both the object's name and the text drawn on it.
struct Zone {
    const char* name;
    glm::vec4 color;
};
constexpr std::array<Zone, 5> kZones{{{"x2", PopupUi::kBlue},
                                      {"x3", PopupUi::kGreen},
                                      {"x5", PopupUi::kOrange},
                                      {"x3", PopupUi::kGreen},
                                      {"x2", PopupUi::kBlue}}};

engine::RectTransform* BuildBalance(GameObject& layer, PopupRVGold& popup) {
    engine::Image* pill = PopupUi::Panel(
        layer, "Balance", PopupPlace::At({0.0f, 0.0f}, PopupRVGoldLayout::kBalanceSize), PopupUi::kWhite);
    popup.iconGold = PopupUi::Icon(pill->GetGameObject(), "iconGold",
                                   {{0.0f, 0.5f}, {0.0f, 0.5f}, {44.0f, 0.0f}, {60.0f, 60.0f}}, PopupArt::Coin());
    // With stretched anchors a size is a difference from the parent: in the 260-wide pill the text
    // is 260 - 72 = 188 wide, and the shift of 36 leaves the spare room on the left for the icon.
    popup.txtAmountGold =
        PopupUi::Label(pill->GetGameObject(), "txtAmountGold",
                       {{0.0f, 0.0f}, {1.0f, 1.0f}, {36.0f, 0.0f}, {-72.0f, 0.0f}}, "0", 36, PopupUi::kInk, true);
    return pill->GetGameObject().GetComponent<engine::RectTransform>();
}

void BuildMultiplierBar(GameObject& panel, PopupRVGold& popup) {
    // Five zones of 108 make 540, which fits the 620-wide panel; a sixth would make 648 and stick
    // out.
    const float width = kZoneWidth * static_cast<float>(kZones.size());
    GameObject* bar =
        PopupUi::Node(&panel.GetTransform(), "ZoneBar", PopupPlace::At({0.0f, kZoneBarY}, {width, kZoneHeight}));
    for (std::size_t i = 0; i < kZones.size(); ++i) {
        // The centre of slot i from the bar's centre: -216 for the first, 0 for the middle one,
        // 216 for the last. The zone is drawn 6 narrower than its slot, which leaves the gaps.
        const float x = (static_cast<float>(i) + 0.5f) * kZoneWidth - width * 0.5f;
        engine::Image* zone = PopupUi::Panel(
            *bar, kZones[i].name, PopupPlace::At({x, 0.0f}, {kZoneWidth - 6.0f, kZoneHeight}), kZones[i].color);
        zone->SetRaycastTarget(false);
        zone->GetGameObject().SetTag(Arrow::kZoneTag);
        PopupUi::Label(zone->GetGameObject(), "Label", PopupPlace::Fill(), kZones[i].name, 32, PopupUi::kWhite, true);
    }
    // Added after the zones so that it is drawn over them.
    GameObject* pointer = PopupUi::Node(&bar->GetTransform(), "Arrow", PopupPlace::At({0.0f, 0.0f}, {30.0f, 104.0f}));
    auto* arrow = pointer->AddComponent<Arrow>();
    arrow->popupRvGold = &popup;
    PopupUi::Panel(*pointer, "Outline", PopupPlace::Fill(), PopupUi::kWhite)->SetRaycastTarget(false);
    // Being 10 smaller both ways, the needle leaves a white border 5 wide from the outline built
    // before it.
    PopupUi::Panel(*pointer, "Needle", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-10.0f, -10.0f}}, PopupUi::kInk)
        ->SetRaycastTarget(false);
}

void BuildAdButton(GameObject& panel, PopupRVGold& popup) {
    // The label is empty because the face is put together below from a badge, a coin and an
    // amount.
    popup.btnArrow =
        PopupUi::Button(panel, "btnArrow", PopupPlace::At({0.0f, -150.0f}, {480.0f, 110.0f}), "", PopupUi::kGreen);
    GameObject& face = popup.btnArrow->GetGameObject();
    engine::Image* badge =
        PopupUi::Panel(face, "AdBadge", PopupPlace::At({-170.0f, 0.0f}, {84.0f, 56.0f}), PopupUi::kWhite);
    // PopupUi's labels and icons let presses through by themselves, a panel does not. Without this
    // the badge would catch presses meant for the button.
    badge->SetRaycastTarget(false);
    PopupUi::Label(badge->GetGameObject(), "Label", PopupPlace::Fill(), "AD", 30, PopupUi::kGreen, true);
    PopupUi::Icon(face, "Coin", PopupPlace::At({-70.0f, 0.0f}, {64.0f, 64.0f}), PopupArt::Coin());
    popup.txtGoldSeeAds = PopupUi::Label(face, "txtGoldSeeAds", PopupPlace::At({70.0f, 0.0f}, {220.0f, 80.0f}), "0", 52,
                                         PopupUi::kWhite, true);
}

engine::RectTransform* BuildPanel(GameObject& layer, PopupRVGold& popup) {
    GameObject& panel =
        PopupUi::Panel(layer, "Panel", PopupPlace::At({0.0f, 0.0f}, PopupRVGoldLayout::kPanelSize), PopupUi::kPanel)
            ->GetGameObject();
    PopupUi::Label(panel, "Title", PopupPlace::At({0.0f, 262.0f}, {560.0f, 70.0f}), "Amazing!", 60, PopupUi::kOrange,
                   true);
    PopupUi::Label(panel, "Subtitle", PopupPlace::At({0.0f, 205.0f}, {560.0f, 44.0f}), "Your picture is complete", 32,
                   PopupUi::kSoftInk);
    popup.txtGoldPlus = PopupUi::CoinAmount(panel, "txtGoldPlus", PopupPlace::At(kGoldAt, {300.0f, 90.0f}), "+0", 68);
    PopupUi::Label(panel, "Hint", PopupPlace::At({0.0f, 58.0f}, {560.0f, 40.0f}), "Watch an ad for the arrow's bonus",
                   28, PopupUi::kSoftInk);
    BuildMultiplierBar(panel, popup);
    BuildAdButton(panel, popup);
    popup.btnContinue = PopupUi::Button(panel, "btnContinue", PopupPlace::At({0.0f, -262.0f}, {340.0f, 84.0f}),
                                        "Continue", PopupUi::kGrey);
    return panel.GetComponent<engine::RectTransform>();
}

GameObject* BuildCoinTemplate() {
    GameObject* coin = GameObject::CreateTemplate("objCoin");
    auto* rect = coin->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(glm::vec2(kCoinSize));
    auto* image = coin->AddComponent<engine::Image>();
    image->SetSprite(PopupArt::Coin());
    // Coins fly above the popup's layer and must not catch presses on their way.
    image->SetRaycastTarget(false);
    return coin;
}

} // namespace

PopupRVGold* PopupRVGold::Build(engine::Transform* canvas) {
    GameObject* layer = PopupUi::Layer(canvas, "PopupRVGold", kSortingOrder, false);
    auto* popup = layer->AddComponent<PopupRVGold>();
    PopupUi::Backdrop(*layer);
    popup->balance_ = BuildBalance(*layer, *popup);
    popup->panel_ = BuildPanel(*layer, *popup);
    // Nothing is drawn here: it marks the MREC's place, which the ad service fills.
    popup->mrecSlot_ =
        PopupUi::Node(&layer->GetTransform(), "MrecSlot", PopupPlace::At({0.0f, 0.0f}, PopupRVGoldLayout::kMrecSize))
            ->GetComponent<engine::RectTransform>();
    // A sibling of the popup's layer, active from the start, so hiding the popup does not hide
    // coins still in flight.
    GameObject* coins = PopupUi::Layer(canvas, "CoinAnimLayer", kCoinSortingOrder, true);
    popup->parentCoinAnim =
        PopupUi::Node(&coins->GetTransform(), "parentCoinAnim", PopupPlace::At(PopupRVGold::kCoinsFrom, {0.0f, 0.0f}));
    popup->objCoin = BuildCoinTemplate();
    popup->LayOut();
    return popup;
}

} // namespace mt
