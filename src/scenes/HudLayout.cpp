// Building the HUD: top bar, coin pill, bucket row, zoom slider, win group, tips popup and the model's pointer surface.
#include "scenes/HudLayout.h"

#include "catalogue/ProcessController.h"
#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "core/InputController.h"
#include "core/ItemColorBucket.h"
#include "engine/input/InputSurface.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/BucketCount.h"
#include "scenes/ColouringScreenLayout.h"
#include "scenes/FlowRow.h"
#include "scenes/GameScene.h"
#include "scenes/HintLayout.h"
#include "scenes/ShapePlace.h"
#include "scenes/SliderHold.h"
#include "scenes/UiKit.h"
#include "screens/PopupArt.h"
#include "screens/SettingController.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"
#include "view/ViewArea.h"
#include "view/ZoomInZoomOut.h"
#include "view/scaleWithSlider.h"

#include <fmt/format.h>

namespace mt {

namespace {

using engine::GameObject;

constexpr glm::vec2 kTopButton{92.0f, 92.0f};
// Button centres sit 70 units below the canvas's top edge, so a 92-unit button covers the strip
// from 24 to 116 units down.
constexpr float kTopRow = -70.0f;
constexpr glm::vec2 kBucket{100.0f, 100.0f};
constexpr glm::vec2 kSlider{56.0f, 330.0f};
// Both win effects take this list, so the rain and the burst show the same six opaque colours.
const std::vector<glm::vec4> kConfetti = {{1.0f, 0.55f, 0.62f, 1.0f},  {1.0f, 0.80f, 0.30f, 1.0f},
                                          {0.45f, 0.72f, 1.0f, 1.0f},  {0.45f, 0.85f, 0.60f, 1.0f},
                                          {0.70f, 0.58f, 0.98f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};

// Both anchors are the top right corner, so x is negative and counts inwards. The two callers use
// -298 and -184: 114 apart, which leaves 22 units between the 92-unit buttons.
PopupPlace TopRight(float x) { return {{1.0f, 1.0f}, {1.0f, 1.0f}, {x, kTopRow}, kTopButton}; }

// The background gets a canvas of its own with order 0, against the HUD's kSortingOrder of 10. The
// shade is a child of the plain image, so it lies over it and goes wherever imgBG goes, hidden or
// shown.
void BuildBackground(PopupUIGamePlay& hud, GameObject& root) {
    GameObject* layer = UiKit::Canvas(&root.GetTransform(), "Background", 0, true, true);
    engine::Image* plain = UiKit::Fill(*layer, "imgBG", nullptr);
    // Tinted like the plain one, darker towards the bottom: the model seems to stand on something.
    engine::Image* shade = UiKit::Fill(plain->GetGameObject(), "imgBg2",
                                       UiArt::Gradient({1.0f, 1.0f, 1.0f, 0.0f}, {0.80f, 0.82f, 0.90f, 1.0f}));
    hud.imgBG = plain;
    hud.imgBg2 = shade;
}

// Makes kBucketCount buckets up front and lists them in ColorBucket by index, Bucket0 first.
// BuildViewArea walks the same list later, so a bucket left out of it would not count when the
// model is framed.
ColorBucketController* BuildBucketRow(GameObject& parent) {
    // Anchored along the bottom edge at full width. Its centre is 150 above the banner space and
    // its height is 250, so the band runs from 25 to 275 units above that space.
    GameObject* band = PopupUi::Node(
        &parent.GetTransform(), "ColorBucketController",
        {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, ColouringScreenLayout::kBannerSpace + 150.0f}, {0.0f, 250.0f}});
    auto* row = band->AddComponent<ColorBucketController>();
    auto* flow = band->AddComponent<FlowRow>();
    flow->cellSize = kBucket;
    flow->spacing = {40.0f, 34.0f};                // room for the chosen bucket, which grows by a third
    flow->maxPerRowWide = GameScene::kBucketCount; // a landscape screen has room for one row
    // Each bucket is one object carrying the face, the bucket, its button and its count; only the
    // icon and the tag are children.
    for (int i = 0; i < GameScene::kBucketCount; ++i) {
        auto* face =
            PopupUi::Node(&band->GetTransform(), fmt::format("Bucket{}", i), PopupPlace::At({0, 0}, kBucket), false)
                ->AddComponent<engine::Image>();
        face->SetSprite(PopupArt::Disc());
        GameObject& object = face->GetGameObject();
        auto* bucket = object.AddComponent<ItemColorBucket>();
        bucket->btnOnClick = object.AddComponent<engine::Button>();
        // At 0.8 of the bucket the icon is 80 units across, so a rim 10 units wide of the face
        // disc stays visible around it.
        bucket->imgIcon =
            PopupUi::Icon(object, "imgIcon", PopupPlace::At({0.0f, 0.0f}, kBucket * 0.8f), PopupArt::Disc());
        // The tag's centre is 46 below the bucket's and it is 34 high, so it covers 29 to 63 units
        // down and hangs 13 units out of the 100-unit face.
        engine::Image* tag =
            PopupUi::Panel(object, "CountTag", PopupPlace::At({0.0f, -46.0f}, {64.0f, 34.0f}), PopupUi::kWhite);
        // The tag overlaps the face, so it is kept out of raycasts; otherwise it would take
        // presses meant for the bucket under it.
        tag->SetRaycastTarget(false);
        // BucketCount holds the bucket and the label together, because neither of them knows the
        // other. The label reads "0" until it is given a new text.
        auto* count = object.AddComponent<BucketCount>();
        count->bucket = bucket;
        count->label = PopupUi::Label(tag->GetGameObject(), "Count", PopupPlace::Fill(), "0", 22, PopupUi::kInk, true);
        row->ColorBucket.emplace_back(bucket);
    }
    return row;
}

// The column object carries the Slider and the scaleWithSlider that is returned. The track below
// it carries SliderHold and is the parent of the fill and the handle, so the three share one
// rectangle.
scaleWithSlider* BuildSlider(GameObject& parent, GamePlayController& gp) {
    // Used twice: as the rectangle the object starts with and as the landscape choice of
    // ShapePlace, so both agree.
    const PopupPlace landscape{{1.0f, 0.5f}, {1.0f, 0.5f}, {-56.0f, 110.0f}, kSlider};
    GameObject* object = PopupUi::Node(&parent.GetTransform(), "ScaleWithSlider", landscape);
    // On a portrait screen the auto-fill button sits in the corner below: the slider keeps clear.
    auto* place = object->AddComponent<ShapePlace>();
    // Only the height differs, 170 instead of 110. The 330-unit column then runs from 5 to 335
    // above the screen's middle, where in landscape it runs from 55 below to 275 above.
    place->portrait = {{1.0f, 0.5f}, {1.0f, 0.5f}, {-56.0f, 170.0f}, kSlider};
    place->landscape = landscape;
    // A plate under the whole column: the icons and the track read on any background colour.
    PopupUi::Panel(*object, "Plate", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {16.0f, 136.0f}},
                   ColouringScreenLayout::kPlate)
        ->SetRaycastTarget(false);
    // The icon's centre is 34 units beyond the slider's end and it is 40 high, so it reaches 54
    // units out. The plate sticks out 68 at each end (half of 136) and so still lies under it.
    PopupUi::Icon(*object, "ZoomIn", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 34.0f}, glm::vec2(40.0f)},
                  UiArt::IconSprite(UiArt::Icon::Plus), PopupUi::kSoftInk);
    PopupUi::Icon(*object, "ZoomOut", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, -34.0f}, glm::vec2(40.0f)},
                  UiArt::IconSprite(UiArt::Icon::Minus), PopupUi::kSoftInk);
    // The anchors take the middle half of the column, 28 of its 56 units. The track stays in
    // raycasts, unlike the plate and the fill.
    engine::Image* track = PopupUi::Panel(*object, "Track", {{0.25f, 0.0f}, {0.75f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
                                          glm::vec4(1.0f, 1.0f, 1.0f, 0.75f));
    engine::Image* fill =
        PopupUi::Panel(track->GetGameObject(), "Fill", PopupPlace::Fill(), glm::vec4(glm::vec3(UiKit::kViolet), 0.35f));
    // With the fill out of raycasts, a press on the coloured part reaches the track, the object
    // that carries SliderHold.
    fill->SetRaycastTarget(false);
    // Stretched across the 28-unit track with 36 added, the handle is 64 wide. Its height is also
    // 64, which keeps the disc round; a change to the track's width needs a change here too.
    engine::Image* handle =
        PopupUi::Icon(track->GetGameObject(), "Handle", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {36.0f, 64.0f}},
                      PopupArt::Disc(), UiKit::kViolet);
    PopupUi::Icon(handle->GetGameObject(), "Dot", PopupPlace::At({0.0f, 0.0f}, glm::vec2(34.0f)), PopupArt::Disc());
    auto* slider = object->AddComponent<engine::Slider>();
    // Top is close (the narrowest view), bottom is the whole model: the value is the field of view.
    slider->direction = engine::Slider::Direction::TopToBottom;
    // The limits are the zoom's own constants, so no handle position can ask for a field of view
    // outside them.
    slider->SetRange(ZoomInZoomOut::kMinFieldOfView, ZoomInZoomOut::kMaxFieldOfView);
    // The slider works on these two rectangles, so the fill and the handle have to exist before
    // this point.
    slider->fillRect = fill->GetGameObject().GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetGameObject().GetComponent<engine::RectTransform>();
    auto* hold = track->GetGameObject().AddComponent<SliderHold>();
    hold->slider = slider;
    hold->gamePlayController = &gp;
    auto* zoom = object->AddComponent<scaleWithSlider>();
    zoom->slider = slider;
    return zoom;
}

// The controls used while colouring hang under GroupUIPlay, so switching that one object off hides
// them together. The coin pill is not among them: Build puts it on the root, where it is
// independent of this group.
void BuildPlayGroup(PopupUIGamePlay& hud, GameObject& root, GamePlayController& gp) {
    GameObject* play = PopupUi::Node(&root.GetTransform(), "GroupUIPlay", PopupPlace::Fill());
    hud.GroupUIPlay = play;
    hud.BtnBack = UiKit::IconButton(*play, "BtnBack", {{0.0f, 1.0f}, {0.0f, 1.0f}, {70.0f, kTopRow}, kTopButton},
                                    UiArt::Icon::Back, PopupUi::kWhite, PopupUi::kPink);
    hud.BtnColorBg = UiKit::IconButton(*play, "BtnColorBg", TopRight(-298.0f), UiArt::Icon::Palette, PopupUi::kWhite,
                                       PopupUi::kGreen);
    hud.BtnTips =
        UiKit::IconButton(*play, "BtnTips", TopRight(-184.0f), UiArt::Icon::Bulb, PopupUi::kWhite, PopupUi::kOrange);
    // The row and the slider are kept in the HUD because BuildViewArea reads them back from there.
    hud.colorBucketController = BuildBucketRow(*play);
    hud.ScaleWithSlider = BuildSlider(*play, gp);
    hud.SettingController = SettingController::Build(&play->GetTransform());
    // Over every control, and gone with them while the win shows.
    HintLayout::Build(gp, *play);
}

// BuildViewArea takes each direct child of this group as something the model must be framed above.
// A new direct child therefore changes the framing after the win; a detail of the button belongs
// under the button, as its icon and label do.
void BuildWinGroup(PopupUIGamePlay& hud, GameObject& root) {
    GameObject* win = PopupUi::Node(&root.GetTransform(), "GroupShowWin", PopupPlace::Fill(), false);
    hud.GroupShowWin = win;
    // Under the framed model, above the Home button.
    const float bottom = ColouringScreenLayout::kBannerSpace;
    PopupUi::Label(*win, "WinTitle", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, bottom + 330.0f}, {660.0f, 100.0f}},
                   "Well done!", 80, PopupUi::kInk, true);
    PopupUi::Label(*win, "WinSubtitle", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, bottom + 260.0f}, {660.0f, 50.0f}},
                   "The picture is complete", 32, PopupUi::kSoftInk);
    // The button's own caption is empty because the icon and a shifted label are added as its
    // children.
    engine::Button* home = PopupUi::Button(
        *win, "BtnHome", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, bottom + 130.0f}, {340.0f, 100.0f}}, "", PopupUi::kPink);
    PopupUi::Icon(home->GetGameObject(), "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {70.0f, 0.0f}, glm::vec2(56.0f)},
                  UiArt::IconSprite(UiArt::Icon::Home));
    // Moved 30 to the right and 60 narrower than the button, the label covers 60 to 340 of its 340
    // units. Its middle is then at 200 instead of 170, which makes room for the icon on the left.
    PopupUi::Label(home->GetGameObject(), "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {30.0f, 0.0f}, {-60.0f, 0.0f}}, "Home",
                   40, PopupUi::kWhite, true);
    hud.BtnHome = home;
}

// Both effects hang under the root and not under GroupUIPlay, so hiding the controls does not hide
// them.
void BuildEffects(PopupUIGamePlay& hud, GameObject& root) {
    GameObject* confetti = GameObject::Create("fxWin", &root.GetTransform());
    auto* rain = confetti->AddComponent<engine::ParticleSystem>();
    rain->duration = HudLayout::kWinFxSeconds;
    auto* rainLook = confetti->AddComponent<engine::ParticleLook>();
    rainLook->style = engine::ParticleLook::Style::Confetti;
    rainLook->count = 140;
    rainLook->colors = kConfetti;
    // Switched off once it is fully set up: the rain waits until something activates the object.
    confetti->SetActive(false);
    hud.fxWin = rain;

    GameObject* sparks = GameObject::Create("fxWin2", &root.GetTransform());
    sparks->GetTransform().SetPosition({0.0f, 1.0f, 0.0f}); // the framed model's middle
    auto* burst = sparks->AddComponent<engine::ParticleSystem>();
    // Half the length of the rain, 2 seconds against 4.
    burst->duration = HudLayout::kWinFxSeconds * 0.5f;
    auto* burstLook = sparks->AddComponent<engine::ParticleLook>();
    burstLook->count = 60;
    burstLook->speed = 5.0f;
    burstLook->size = 0.25f;
    burstLook->gravity = 3.0f;
    burstLook->colors = kConfetti;
    sparks->SetActive(false);
    hud.fxWin2 = burst;
}

// The colouring screen's tips: how each gesture works. Its Got-it button closes it through the
// HUD, which gives the pause and the input back.
void BuildTips(PopupUIGamePlay& hud, GameObject& root) {
    // The popup is a separate canvas with order 20, over the HUD's 10, so its backdrop covers the
    // controls.
    GameObject* popup = UiKit::Canvas(&root.GetTransform(), "popupTuT", 20, false);
    PopupUi::Backdrop(*popup);
    GameObject& card = PopupUi::Panel(*popup, "Card", PopupPlace::At({0.0f, 0.0f}, {620.0f, 760.0f}), PopupUi::kPanel)
                           ->GetGameObject();
    PopupUi::Label(card, "Title", PopupPlace::At({0.0f, 300.0f}, {540.0f, 70.0f}), "Tips", 52, PopupUi::kInk, true);
    const char* lines[] = {"Pick a colour in the row at the bottom.",
                           "Tap, hold or sweep over the model: the marbles of that colour fill in.",
                           "Drag to turn the model; pinch, or use the slider, to zoom.",
                           "The round arrow puts the view back. Auto colours by itself."};
    // The count must match the number of lines above. Centres are 112 apart at 190, 78, -34 and
    // -146; with a height of 100 that leaves 12 units between tips, and the last ends at -196,
    // above the button's top at -252.
    for (int i = 0; i < 4; ++i) {
        engine::Text* line =
            PopupUi::Label(card, fmt::format("Tip{}", i),
                           PopupPlace::At({0.0f, 190.0f - 112.0f * static_cast<float>(i)}, {520.0f, 100.0f}), lines[i],
                           30, PopupUi::kInk);
        line->SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    engine::Button* done = PopupUi::Button(card, "BtnCloseTuT", PopupPlace::At({0.0f, -300.0f}, {320.0f, 96.0f}),
                                           "Got it", PopupUi::kGreen);
    // The listener keeps a handle instead of the reference, so a press after the HUD is destroyed
    // does nothing.
    const engine::Handle<PopupUIGamePlay> self(&hud);
    done->AddListener([self] {
        if (self) self->HidePopupTuT();
    });
    hud.popupTuT = popup;
}

// Pointer events arrive at the InputSurface, which passes each one unchanged to the
// InputController on the same object. The HUD keeps that object, so surface and controller can be
// switched off as one.
InputController* BuildInput(PopupUIGamePlay& hud, GameObject& root, GamePlayController& gp, RotateWithMouse& rotate) {
    GameObject* surfaceObject = GameObject::Create("InputController", &root.GetTransform());
    hud.InputController = surfaceObject;
    auto* input = surfaceObject->AddComponent<InputController>();
    input->_gamePlayController = &gp;
    input->_rotateWithMouse = &rotate;
    auto* surface = surfaceObject->AddComponent<engine::InputSurface>();
    // The four callbacks share this handle and test it on each event, so none of them calls into a
    // destroyed controller.
    const engine::Handle<InputController> handlers(input);
    surface->onPointerDown = [handlers](const engine::PointerEventData& e) {
        if (handlers) handlers->OnDown(e);
    };
    surface->onPointerUp = [handlers](const engine::PointerEventData& e) {
        if (handlers) handlers->OnUp(e);
    };
    surface->onPointerClick = [handlers](const engine::PointerEventData& e) {
        if (handlers) handlers->OnClick(e);
    };
    surface->onDrag = [handlers](const engine::PointerEventData& e) {
        if (handlers) handlers->OnMouseDrag(e);
    };
    return input;
}

// The model is framed below the top bar (its buttons, the coin pill and the progress bar), above
// the bucket row (or the win title), clear of the zoom slider on the right and, mirrored, left.
void BuildViewArea(PopupUIGamePlay& hud, GameObject& root, GamePlayController& gp) {
    auto* area = root.AddComponent<ViewArea>();
    // Turns a handle to a component into a handle to its object. An empty handle gives an empty
    // one, so a control that was not built does not crash the layout.
    auto object = [](const auto& handle) {
        return engine::Handle<GameObject>(handle ? &handle->GetGameObject() : nullptr);
    };
    // The handles are copied here, once. The buttons, the coin pill and gp.Process must be set by
    // now, or their entries stay empty.
    area->above = {object(hud.BtnBack), object(hud.BtnColorBg), object(hud.BtnTips), object(hud.txtMoneyUser),
                   object(gp.Process)};
    if (ColorBucketController* row = hud.colorBucketController.Get())
        for (const auto& bucket : row->ColorBucket)
            area->below.push_back(object(bucket));
    // These corner buttons limit the model from below and from the side, so they go into both
    // lists.
    for (const auto& corner : {gp.BtnScale, gp.BtnAutoFillTest, gp.BtnAutoFillTestOff}) {
        area->below.push_back(object(corner));
        area->beside.push_back(object(corner));
    }
    if (GameObject* win = hud.GroupShowWin.Get())
        for (engine::Transform* child : win->GetTransform().Children())
            area->belowWin.push_back(&child->GetGameObject());
    if (scaleWithSlider* slider = hud.ScaleWithSlider.Get()) area->beside.push_back(&slider->GetGameObject());
    hud.ViewArea = area;
}

} // namespace

// The order matters: BuildViewArea comes last because it reads what the play group, the coin pill
// and the win group left in the HUD. The two controllers are kept by address, so they must be
// objects that stay in place.
PopupUIGamePlay* HudLayout::Build(GamePlayController& gp, RotateWithMouse& rotate, InputController*& input) {
    GameObject* root = UiKit::Canvas(nullptr, "PopupUIGamePlay", kSortingOrder, false);
    auto* hud = root->AddComponent<PopupUIGamePlay>();
    hud->gamePlayController = &gp;
    // One slot for each entry of ListPostion, counted now; that list has to be filled before the
    // HUD is built.
    hud->listVec3.resize(gp.ListPostion.size());
    BuildBackground(*hud, *root);
    BuildPlayGroup(*hud, *root, gp);
    // The pill's centre is at 222 and it is 170 wide, so it starts at 137, 21 units after the back
    // button's right edge at 116.
    hud->txtMoneyUser =
        UiKit::CoinPill(*root, "txtMoneyUser", {{0.0f, 1.0f}, {0.0f, 1.0f}, {222.0f, kTopRow}, {170.0f, 64.0f}});
    BuildWinGroup(*hud, *root);
    BuildEffects(*hud, *root);
    BuildTips(*hud, *root);
    input = BuildInput(*hud, *root, gp, rotate);
    BuildViewArea(*hud, *root, gp);
    return hud;
}

} // namespace mt
