// Building the selection screen.
#include "catalogue/PopupChooseModelController.h"

#include "catalogue/PopupDeleteModel.h"
#include "catalogue/PrefabItemModel.h"
#include "core/GamePlayController.h"
#include "core/ItemTuT.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneTemplates.h"
#include "screens/GameUi.h"
#include "screens/PopupDaily.h"
#include "screens/PopupUnLock.h"
#include "widgets/ScrollGrid.h"

#include <fmt/format.h>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

// Builds the node tree of the selection screen and stores handles to its nodes in the controller,
// which reaches them through those handles later. Build makes the root and the controller first,
// lets one helper each add the grid, the header, the tips panel and the delete question, then
// fetches the tile template and adds two more popups. The helpers share nothing but the controller
// and the root passed to them. The header has to follow the grid, because it must lie over the
// tiles.
constexpr float kTopRow = -78.0f;

// The band overhangs the top of the screen by 40 units while its lower edge stays kHeaderHeight
// below that top. With 210 it is 250 high and centred 85 below the top, so it runs from 40 above
// to 210 below.
void BuildHeader(PopupChooseModelController& menu, GameObject& root) {
    const float h = PopupChooseModelController::kHeaderHeight;
    // Opaque, so the tiles scrolled up under it disappear behind it.
    engine::Image* band = GameUi::Panel(
        root, "Header", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -h * 0.5f + 20.0f}, {0.0f, h + 40.0f}}, GameUi::kSkyTop);
    GameObject& header = band->GetGameObject();
    // The buttons hang from the band's top edge, which lies 40 above the screen's, so another 40
    // is taken off to put their centres 78 below the screen's top. This 40 and the band's overhang
    // have to change together.
    menu.BtnBack =
        GameUi::IconButton(header, "BtnBack", {{0.0f, 1.0f}, {0.0f, 1.0f}, {70.0f, kTopRow - 40.0f}, {92.0f, 92.0f}},
                           UiArt::Icon::Back, GameUi::kWhite, GameUi::kPink);
    menu.BtnTip =
        GameUi::IconButton(header, "BtnTip", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-70.0f, kTopRow - 40.0f}, {92.0f, 92.0f}},
                           UiArt::Icon::Bulb, GameUi::kWhite, GameUi::kOrange);
    // Covers 140 to 320 units from the right edge. The tip button covers 24 to 116, so 24 units
    // stay free between them; a wider pill has to move left by half of what it gains.
    menu.txtCoin =
        GameUi::CoinPill(header, "txtCoin", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-230.0f, kTopRow - 40.0f}, {180.0f, 64.0f}});
    GameUi::Label(header, "Title", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 58.0f}, {640.0f, 60.0f}}, "Pick a picture", 46,
                  GameUi::kInk, true);
}

void BuildGrid(PopupChooseModelController& menu, GameObject& root) {
    const float h = PopupChooseModelController::kHeaderHeight;
    // Its bottom stays clear of the banner advertisement, so the last row can scroll above it.
    const float bottom = GamePlayController::kBannerSpace;
    // The anchors stretch over the whole root, so the size is what is taken off and the position
    // shifts the centre. With a bottom of 90 and a header of 210 the view is 300 shorter than the
    // screen and its centre sits 60 lower, which leaves exactly 90 free below and 210 above.
    GameObject* view = UiKit::Node(&root.GetTransform(), "ScrollView",
                                   {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, (bottom - h) * 0.5f}, {0.0f, -h - bottom}});
    // Clear, yet it catches presses in the gaps between the tiles, so they scroll the grid too.
    engine::Image* catcher = view->AddComponent<engine::Image>();
    catcher->SetColor(glm::vec4(0.0f));
    GameObject* content = UiKit::Node(&view->GetTransform(), "transformsConten", UiPlace::Fill());
    auto* grid = view->AddComponent<ScrollGrid>();
    grid->content = content;
    // The grid and the menu hold the same node, so tiles the menu puts under it are in the node
    // the grid works on.
    menu.transformsConten = content;
    // The "My models" row's title: hidden until the player has models of their own.
    GameObject* heading = UiKit::Node(&content->GetTransform(), "MyModels", UiPlace::Fill());
    GameUi::Label(*heading, "Title", UiPlace::Fill(), "My models", 40, GameUi::kInk, true);
    heading->SetActive(false);
    grid->heading = heading;
    menu.headingOwnModels = heading;
}

// How to play, with two ways out: Got it (the screen's own close, which may show an
// interstitial) and the cross, a tutorial close button that hides the whole panel.
void BuildTips(PopupChooseModelController& menu, GameObject& root) {
    GameObject* popup = UiKit::Layer(&root.GetTransform(), "popupTuT", 20, false);
    GameUi::Backdrop(*popup);
    GameObject& card =
        GameUi::Panel(*popup, "Card", UiPlace::At({0.0f, 0.0f}, {620.0f, 780.0f}), GameUi::kPanel)->GetGameObject();
    GameObject* corner = UiKit::Node(&card.GetTransform(), "Corner", UiPlace::Fill());
    engine::Button* cross = GameUi::CloseButton(*corner, "BtnCloseTip", {-36.0f, -36.0f});
    cross->GetGameObject().AddComponent<ItemTuT>()->BtnClose = cross;
    GameUi::Label(card, "Title", UiPlace::At({0.0f, 310.0f}, {540.0f, 70.0f}), "How to play", 52, GameUi::kInk, true);
    const char* lines[] = {"Tap a picture to open it. The bar shows how far you got.",
                           "Choose a colour at the bottom, then tap, hold or sweep over the model.",
                           "Each part you finish brings up the next, from the bottom to the top.",
                           "Finish them all to see the whole picture in colour."};
    // The lines sit at 200, 85, -30 and -145, each 104 high with 11 between them. The bound is
    // written out and has to match the array. A fifth line would sit at -260 and run into the
    // button, whose top edge is at -262, so the card would need a new layout too.
    for (int i = 0; i < 4; ++i) {
        engine::Text* line = GameUi::Label(
            card, fmt::format("Tip{}", i),
            UiPlace::At({0.0f, 200.0f - 115.0f * static_cast<float>(i)}, {520.0f, 104.0f}), lines[i], 30, GameUi::kInk);
        line->SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    engine::Button* done =
        GameUi::Button(card, "BtnGotIt", UiPlace::At({0.0f, -310.0f}, {320.0f, 96.0f}), "Got it", GameUi::kGreen);
    engine::Bind(done, &menu, &PopupChooseModelController::HideTipPanel);
    menu.popupTuT = popup;
}

// Asked on a long press or a right click on an own model's tile.
void BuildDeleteConfirm(PopupChooseModelController& menu, GameObject& root) {
    GameObject* popup = UiKit::Layer(&root.GetTransform(), "PopupDeleteModel", 20, false);
    GameUi::Backdrop(*popup);
    GameObject& card =
        GameUi::Panel(*popup, "Card", UiPlace::At({0.0f, 0.0f}, {600.0f, 520.0f}), GameUi::kPanel)->GetGameObject();
    // PopupDeleteModel::Awake attaches the clicks through the three button handles, so they have
    // to be filled in before it runs.
    auto* confirm = popup->AddComponent<PopupDeleteModel>();
    // PopupDeleteModel::Show rewrites this text with the model's name at each opening.
    confirm->txtTitle =
        GameUi::Label(card, "txtTitle", UiPlace::At({0.0f, 180.0f}, {540.0f, 70.0f}), "", 44, GameUi::kInk, true);
    GameUi::Label(card, "Note", UiPlace::At({0.0f, 105.0f}, {540.0f, 60.0f}), "Its progress goes with it.", 28,
                  GameUi::kSoftInk);
    // The three buttons are 105 apart and 88 high, which leaves 17 between them. The lowest ends
    // at -244, just inside the card's edge at -260.
    confirm->BtnDelete = GameUi::Button(card, "BtnDeleteModel", UiPlace::At({0.0f, 10.0f}, {420.0f, 88.0f}),
                                        "Delete, keep the file", GameUi::kPink);
    confirm->BtnDeleteWithFile =
        GameUi::Button(card, "BtnDeleteModelFile", UiPlace::At({0.0f, -95.0f}, {420.0f, 88.0f}), "Delete with its file",
                       GameUi::kOrange);
    confirm->BtnCancel =
        GameUi::Button(card, "BtnKeepModel", UiPlace::At({0.0f, -200.0f}, {420.0f, 88.0f}), "Keep it", GameUi::kGreen);
    menu.popupDeleteOwnModel = confirm;
}

} // namespace

PopupChooseModelController* PopupChooseModelController::Build() {
    GameObject* root = UiKit::Layer(nullptr, "PopupChooseModelController", kSortingOrder);
    auto* menu = root->AddComponent<PopupChooseModelController>();
    menu->ParenDataAsset = GameObject::Create("ParenDataAsset", &root->GetTransform());
    // Made first, so it lies behind the rest of the screen, and it takes the presses that nothing
    // in front of it catches.
    UiKit::Fill(*root, "Sky", UiArt::Gradient(GameUi::kSkyTop, GameUi::kSkyBottom))->SetRaycastTarget(true);
    // Siblings made later are drawn on top, so the grid comes before the header. The other way
    // round, scrolled tiles would cover the title and the buttons.
    BuildGrid(*menu, *root);
    BuildHeader(*menu, *root);
    BuildTips(*menu, *root);
    BuildDeleteConfirm(*menu, *root);
    menu->prefabBgIcon = engine::Resources::Load<PrefabItemModel>(SceneTemplates::kTile);
    // The menu keeps the unlock popup's game object rather than its component. The daily popup is
    // only attached under the root, and no handle to it is stored here.
    menu->PopupUnLock = &PopupUnLock::Build(&root->GetTransform())->GetGameObject();
    PopupDaily::Build(&root->GetTransform());
    return menu;
}

} // namespace mt
