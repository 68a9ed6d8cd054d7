// Building the selection screen.
#include "scenes/SelectionScreenLayout.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PopupDeleteModel.h"
#include "catalogue/PrefabItemModel.h"
#include "core/ItemTuT.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/ColouringScreenLayout.h"
#include "scenes/SceneTemplates.h"
#include "scenes/ScrollGrid.h"
#include "scenes/UiKit.h"
#include "screens/PopupDaily.h"
#include "screens/PopupUnLock.h"

#include <fmt/format.h>

namespace mt {

namespace {

using engine::GameObject;

// Counted from the top of the screen. The header band starts 40 units above the screen, so its
// children subtract another 40: their centres are 118 below the band's top and 78 below the
// screen's.
constexpr float kTopRow = -78.0f;

// The band is h + 40 high with its centre h / 2 - 20 below the top edge. It therefore reaches from
// 40 above the screen down to exactly h, where the scroll view begins.
void BuildHeader(PopupChooseModelController& menu, GameObject& root) {
    const float h = SelectionScreenLayout::kHeaderHeight;
    // Opaque, so the tiles scrolled up under it disappear behind it.
    engine::Image* band = PopupUi::Panel(
        root, "Header", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -h * 0.5f + 20.0f}, {0.0f, h + 40.0f}}, UiKit::kSkyTop);
    GameObject& header = band->GetGameObject();
    menu.BtnBack =
        UiKit::IconButton(header, "BtnBack", {{0.0f, 1.0f}, {0.0f, 1.0f}, {70.0f, kTopRow - 40.0f}, {92.0f, 92.0f}},
                          UiArt::Icon::Back, PopupUi::kWhite, PopupUi::kPink);
    menu.BtnTip =
        UiKit::IconButton(header, "BtnTip", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-70.0f, kTopRow - 40.0f}, {92.0f, 92.0f}},
                          UiArt::Icon::Bulb, PopupUi::kWhite, PopupUi::kOrange);
    // The pill covers 140 to 320 units from the right edge and the tip button 24 to 116, so 24
    // units stay free between them.
    menu.txtCoin =
        UiKit::CoinPill(header, "txtCoin", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-230.0f, kTopRow - 40.0f}, {180.0f, 64.0f}});
    // Anchored to the band's bottom edge, unlike the buttons, so the title follows the edge when
    // the header's height changes.
    PopupUi::Label(header, "Title", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 58.0f}, {640.0f, 60.0f}}, "Pick a picture", 46,
                   PopupUi::kInk, true);
}

void BuildGrid(PopupChooseModelController& menu, GameObject& root) {
    const float h = SelectionScreenLayout::kHeaderHeight;
    // Its bottom stays clear of the banner advertisement, so the last row can scroll above it.
    const float bottom = ColouringScreenLayout::kBannerSpace;
    // The view leaves out h at the top and the banner space at the bottom. With h at 200 and the
    // space at 100, it is 300 shorter than the screen and its centre moves down by 50, which gives
    // just those two margins.
    GameObject* view = PopupUi::Node(&root.GetTransform(), "ScrollView",
                                     {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, (bottom - h) * 0.5f}, {0.0f, -h - bottom}});
    // Clear, yet it catches presses in the gaps between the tiles, so they scroll the grid too.
    engine::Image* catcher = view->AddComponent<engine::Image>();
    // Alpha is zero, but the image itself stays enabled, as it is the part that receives the
    // presses.
    catcher->SetColor(glm::vec4(0.0f));
    GameObject* content = PopupUi::Node(&view->GetTransform(), "transformsConten", PopupPlace::Fill());
    auto* grid = view->AddComponent<ScrollGrid>();
    grid->content = content;
    // The grid and the menu hold the same content object; replacing it means changing both.
    menu.transformsConten = content;
    // The "My models" row's title: hidden until the player has models of their own.
    GameObject* heading = PopupUi::Node(&content->GetTransform(), "MyModels", PopupPlace::Fill());
    PopupUi::Label(*heading, "Title", PopupPlace::Fill(), "My models", 40, PopupUi::kInk, true);
    heading->SetActive(false);
    // The heading is shared in the same way: one object, known to the grid and to the menu.
    grid->heading = heading;
    menu.headingOwnModels = heading;
}

// How to play, with two ways out: Got it (the screen's own close, which may show an
// interstitial) and the cross, a tutorial close button that hides the whole panel.
void BuildTips(PopupChooseModelController& menu, GameObject& root) {
    GameObject* popup = UiKit::Canvas(&root.GetTransform(), "popupTuT", 20, false);
    PopupUi::Backdrop(*popup);
    GameObject& card = PopupUi::Panel(*popup, "Card", PopupPlace::At({0.0f, 0.0f}, {620.0f, 780.0f}), PopupUi::kPanel)
                           ->GetGameObject();
    // Corner fills the card, so the cross sits where it would if it hung on the card directly; the
    // node only adds a level between the two.
    GameObject* corner = PopupUi::Node(&card.GetTransform(), "Corner", PopupPlace::Fill());
    engine::Button* cross = PopupUi::CloseButton(*corner, "BtnCloseTip", {-36.0f, -36.0f});
    cross->GetGameObject().AddComponent<ItemTuT>()->BtnClose = cross;
    PopupUi::Label(card, "Title", PopupPlace::At({0.0f, 310.0f}, {540.0f, 70.0f}), "How to play", 52, PopupUi::kInk,
                   true);
    const char* lines[] = {"Tap a picture to open it. The bar shows how far you got.",
                           "Choose a colour at the bottom, then tap, hold or sweep over the model.",
                           "Each part you finish brings up the next, from the bottom to the top.",
                           "Finish them all to see the whole picture in colour."};
    // The count must match the lines above. Centres go down by 115 from 200 to -145; at a height
    // of 104 the tips are 11 units apart, and the last ends at -197, above the button's top at
    // -262.
    for (int i = 0; i < 4; ++i) {
        engine::Text* line =
            PopupUi::Label(card, fmt::format("Tip{}", i),
                           PopupPlace::At({0.0f, 200.0f - 115.0f * static_cast<float>(i)}, {520.0f, 104.0f}), lines[i],
                           30, PopupUi::kInk);
        line->SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    engine::Button* done =
        PopupUi::Button(card, "BtnGotIt", PopupPlace::At({0.0f, -310.0f}, {320.0f, 96.0f}), "Got it", PopupUi::kGreen);
    // A handle, so that the listener does nothing once the menu is gone.
    const engine::Handle<PopupChooseModelController> self(&menu);
    done->AddListener([self] {
        if (self) self->HideTipPanel();
    });
    menu.popupTuT = popup;
}

// Asked on a long press or a right click on an own model's tile.
void BuildDeleteConfirm(PopupChooseModelController& menu, GameObject& root) {
    // A single popup is built with the screen and kept by the menu, instead of one for each tile.
    // Its title starts without text, and txtTitle keeps the label so that it can be filled in.
    GameObject* popup = UiKit::Canvas(&root.GetTransform(), "PopupDeleteModel", 20, false);
    PopupUi::Backdrop(*popup);
    GameObject& card = PopupUi::Panel(*popup, "Card", PopupPlace::At({0.0f, 0.0f}, {600.0f, 520.0f}), PopupUi::kPanel)
                           ->GetGameObject();
    auto* confirm = popup->AddComponent<PopupDeleteModel>();
    confirm->txtTitle =
        PopupUi::Label(card, "txtTitle", PopupPlace::At({0.0f, 180.0f}, {540.0f, 70.0f}), "", 44, PopupUi::kInk, true);
    PopupUi::Label(card, "Note", PopupPlace::At({0.0f, 105.0f}, {540.0f, 60.0f}), "Its progress goes with it.", 28,
                   PopupUi::kSoftInk);
    // The three choices are 105 apart and 88 high, which leaves 17 units between them. The lowest
    // ends at -244, 16 units inside the card's edge at -260; a fourth would need a taller card.
    confirm->BtnDelete = PopupUi::Button(card, "BtnDeleteModel", PopupPlace::At({0.0f, 10.0f}, {420.0f, 88.0f}),
                                         "Delete, keep the file", PopupUi::kPink);
    confirm->BtnDeleteWithFile =
        PopupUi::Button(card, "BtnDeleteModelFile", PopupPlace::At({0.0f, -95.0f}, {420.0f, 88.0f}),
                        "Delete with its file", PopupUi::kOrange);
    confirm->BtnCancel = PopupUi::Button(card, "BtnKeepModel", PopupPlace::At({0.0f, -200.0f}, {420.0f, 88.0f}),
                                         "Keep it", PopupUi::kGreen);
    menu.popupDeleteOwnModel = confirm;
}

} // namespace

// Siblings added later are drawn over earlier ones, so the order is the layering: the sky, the
// grid, then the header that hides the tiles scrolled under it. The popups follow.
PopupChooseModelController* SelectionScreenLayout::Build() {
    GameObject* root = UiKit::Canvas(nullptr, "PopupChooseModelController", kSortingOrder);
    auto* menu = root->AddComponent<PopupChooseModelController>();
    menu->ParenDataAsset = GameObject::Create("ParenDataAsset", &root->GetTransform());
    // The sky takes raycasts, so a press beside the controls ends here and does not go through to
    // what lies behind the screen.
    UiKit::Fill(*root, "Sky", UiArt::Gradient(UiKit::kSkyTop, UiKit::kSkyBottom))->SetRaycastTarget(true);
    BuildGrid(*menu, *root);
    BuildHeader(*menu, *root);
    BuildTips(*menu, *root);
    BuildDeleteConfirm(*menu, *root);
    // The tile is looked up by its template name, so SceneTemplates::Register must have run before
    // this screen is built.
    menu->prefabBgIcon = engine::Resources::Load<PrefabItemModel>(SceneTemplates::kTile);
    menu->PopupUnLock = &PopupUnLock::Build(&root->GetTransform())->GetGameObject();
    // Built under this root, but the menu keeps no pointer to it, unlike PopupUnLock above.
    PopupDaily::Build(&root->GetTransform());
    return menu;
}

} // namespace mt
