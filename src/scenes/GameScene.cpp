// The game scene's object tree: selection screen, colouring screen, HUD, popups, camera rig and sound.
#include "scenes/GameScene.h"

#include "ads/AdsManager.h"
#include "audio/SoundController.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/InputController.h"
#include "core/UiSound.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "scenes/ColouringScreenLayout.h"
#include "scenes/ControlsLayout.h"
#include "scenes/FindHintLayout.h"
#include "scenes/HudLayout.h"
#include "scenes/SceneTemplates.h"
#include "scenes/ScreenMatch.h"
#include "scenes/SelectionScreenLayout.h"
#include "scenes/SoundLayout.h"
#include "scenes/TimelapseLayout.h"
#include "scenes/UiKit.h"
#include "scenes/ViewAidsLayout.h"
#include "scenes/WelcomeLayout.h"
#include "screens/ColorController.h"
#include "screens/PanelNoInternet.h"
#include "screens/PanelRating.h"
#include "screens/PopupArt.h"
#include "screens/PopupRVGold.h"
#include "services/ServicesTemplate.h"
#include "view/CameraFollow.h"
#include "view/FindCenteroidPoint.h"
#include "view/FindHint.h"
#include "view/PlayControls.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"
#include "view/TimelapseController.h"

namespace mt {

namespace {

using engine::GameObject;

// The camera rig stands back from the model and looks at it along +z, a little below the part
// it follows, so the part sits above the middle of the space between the top bar and the buckets.
constexpr glm::vec3 kRigOffset{0.0f, -0.5f, -9.0f};
constexpr int kWelcomeOrder = 15;

GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    object->SetActive(active);
    return object;
}

template <class T>
T* MakeWith(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    return Make(name, parent, active)->AddComponent<T>();
}

// The start-up scene makes the services; a game scene loaded on its own (tests, tools) makes
// them itself.
void EnsureServices() {
    if (engine::World::Current().FindObjectOfType<AdsManager>() != nullptr) return;
    if (GameObject* templ = engine::Resources::Load(ServicesTemplate::kPath)) GameObject::Instantiate(*templ);
}

CameraFollow* BuildRig(engine::Camera*& camera) {
    auto* rig = MakeWith<CameraFollow>("CameraFollow");
    rig->OffSet = kRigOffset;
    rig->Vec3Reset = kRigOffset;
    rig->GetTransform().SetPosition(kRigOffset);
    camera = MakeWith<engine::Camera>("Main Camera", &rig->GetGameObject());
    rig->Camera = camera;
    return rig;
}

// The game scene's welcome panel is a plain one: Play hides it and brings the tiles back; it
// neither makes the services again nor reloads the scene.
GameObject* BuildWelcomePanel(PopupChooseModelController& menu) {
    GameObject* panel = WelcomeLayout::Build(nullptr, "PopupWellCome", kWelcomeOrder, false);
    engine::Button* play = PopupUi::Button(
        *panel, "BtnPlay", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 260.0f}, {360.0f, 110.0f}}, "Play", PopupUi::kGreen);
    const engine::Handle<PopupChooseModelController> screen(&menu);
    const engine::Handle<GameObject> self(panel);
    play->AddListener([screen, self] {
        UiSound::Click();
        if (screen) screen->GetGameObject().SetActive(true);
        if (self) self->SetActive(false);
    });
    return panel;
}

// The colour under the picker, as a swatch in the colour panel's top corner beside its title.
engine::Image* BuildPreview(ColorController& colours) {
    GameObject* frame = colours.frame.Get();
    if (frame == nullptr) return nullptr;
    engine::Image* ring = PopupUi::Icon(*frame, "PreviewRing", PopupPlace::At({236.0f, 322.0f}, glm::vec2(64.0f)),
                                        PopupArt::Disc(), PopupUi::kGrey);
    engine::Image* swatch =
        PopupUi::Icon(ring->GetGameObject(), "imgPrevew", PopupPlace::At({0.0f, 0.0f}, glm::vec2(52.0f)),
                      PopupArt::Disc(), colours.picker ? colours.picker->CurrentColor() : PopupUi::kWhite);
    return swatch;
}

// Popups that belong to no screen live under one holder that is always there.
void BuildPopups(GameScene& scene, GamePlayController& gp, PopupUIGamePlay& hud) {
    engine::Transform* holder = &Make("Popups")->GetTransform();
    PopupRVGold* reward = PopupRVGold::Build(holder);
    PanelRating* rating = PanelRating::Build(holder);
    rating->gamePlayController = &gp;
    reward->_panelRating = &rating->GetGameObject();
    gp.popupRVGold = &reward->GetGameObject();
    gp._panelRating = &rating->GetGameObject();
    hud._panelRating = rating;

    ColorController* colours = ColorController::Build(holder);
    colours->uiGamePlay = &hud;
    hud.picker = colours->picker;
    hud.imgPrevew = BuildPreview(*colours);
    PanelNoInternet* offline = PanelNoInternet::Build(holder);
    offline->_gamePlayController = &gp;

    scene.rating = rating;
    scene.reward = reward;
    scene.noInternet = offline;
}

} // namespace

GameScene* GameScene::Current() { return engine::World::Current().FindObjectOfType<GameScene>(); }

void GameScene::Build() {
    EnsureServices();
    auto* scene = MakeWith<GameScene>("GameScene");
    scene->GetGameObject().AddComponent<ScreenMatch>();
    scene->sound = SoundLayout::Ensure(false);
    engine::Camera* camera = nullptr;
    CameraFollow* rig = BuildRig(camera);
    scene->rig = rig;
    scene->camera = camera;
    auto* marker = MakeWith<FindCenteroidPoint>("FindCenteroidPoint");
    auto* rotate = MakeWith<RotateWithMouse>("RotateWithMouse");
    rotate->objectCenter = Make("objectCenter");

    auto* gp = MakeWith<GamePlayController>("GamePlayController", nullptr, false);
    ColouringScreenLayout::Build(*gp, *camera);
    gp->_cameraFollow = rig;
    gp->RotateWithMouse = rotate;
    gp->FindCenteroidPoint = marker;
    InputController* input = nullptr;
    PopupUIGamePlay* hud = HudLayout::Build(*gp, *rotate, input);
    scene->timelapse = TimelapseLayout::Build(*gp, *hud);
    gp->UIGamePlay = hud;
    rig->ViewArea = hud->ViewArea;
    const engine::Handle<FindHint> hint(FindHintLayout::Build(*gp, *hud));
    ViewAidsLayout::Build(*gp, *hud);

    PopupChooseModelController* menu = SelectionScreenLayout::Build();
    menu->PopupGamePlay = gp;
    gp->PopupChooseModelController = menu;
    GameObject* welcome = BuildWelcomePanel(*menu);
    menu->PopupWellCome = welcome;
    BuildPopups(*scene, *gp, *hud);

    scene->menu = menu;
    scene->gamePlay = gp;
    scene->hud = hud;
    scene->input = input;
    scene->welcome = welcome;
    PlayControls* controls = ControlsLayout::Build(*gp, *hud);
    scene->controls = controls;
    // H and the controller's Y press the find button, so its locks and click hold for them too.
    controls->OnFindRequested([hint] {
        const FindHint* found = hint.Get();
        engine::Button* button = found != nullptr ? found->BtnFind.Get() : nullptr;
        if (button != nullptr && button->IsActiveAndEnabled()) button->Click();
    });
}

} // namespace mt
