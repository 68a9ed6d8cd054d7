// The game scene's object tree: selection screen, colouring screen, HUD, camera rig and services.
#include "scenes/GameScene.h"

#include "ads/AdsManager.h"
#include "audio/SoundController.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/ProcessController.h"
#include "core/ColorBucketController.h"
#include "core/ColoredMarbles.h"
#include "core/GamePlayController.h"
#include "core/InputController.h"
#include "core/ItemColorBucket.h"
#include "core/Marbles.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneTemplates.h"
#include "view/CameraFollow.h"
#include "view/FindCenteroidPoint.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"
#include "view/ZoomInZoomOut.h"

#include <fmt/format.h>

namespace mt {

namespace {

using engine::GameObject;

// The camera rig stands back from the model and looks at it along +z.
constexpr glm::vec3 kRigOffset{0.0f, 1.0f, -12.0f};
constexpr float kWinFxSeconds = 2.0f;
const glm::vec3 kLaunchPositions[GameScene::kLaunchPoints] = {{0, -4, -3}, {-4, 7, -3}, {4, 7, -3}};

GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    object->SetActive(active);
    return object;
}

template <class T>
T* MakeWith(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    return Make(name, parent, active)->AddComponent<T>();
}

engine::Handle<engine::Button> MakeButton(const std::string& name, GameObject* parent, bool active = true) {
    return MakeWith<engine::Button>(name, parent, active);
}

void EnsureServices() {
    if (engine::World::Current().FindObjectOfType<AdsManager>() != nullptr) return;
    GameObject* templ = engine::Resources::Load(SceneTemplates::kServices);
    if (templ == nullptr) return;
    GameObject::Instantiate(*templ);
}

std::shared_ptr<SoundData> PlaceholderSounds() {
    // Every sound has its clip; the desktop front end gives them their real audio.
    auto data = std::make_shared<SoundData>();
    for (SoundType type : {SoundType::BallImpact1, SoundType::BallImpact2, SoundType::BallImpact3, SoundType::Win,
                           SoundType::BGMagnet, SoundType::Click})
        data->soundCollection[type] = std::make_shared<engine::AudioClip>(engine::AudioClip{std::string(SoundTypeName(type)), 0.3f});
    return data;
}

SoundController* BuildSound() {
    GameObject* root = Make("SoundController");
    auto* sound = root->AddComponent<SoundController>();
    sound->soundSource = MakeWith<engine::AudioSource>("soundSource", root);
    sound->musicSource = MakeWith<engine::AudioSource>("musicSource", root);
    sound->EffectSoundData(PlaceholderSounds());
    sound->musicData = sound->EffectSoundData();
    return sound;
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

ProcessController* BuildProgressBar(GameObject* parent) {
    auto* bar = MakeWith<ProcessController>("Process", parent);
    bar->imgProcess = MakeWith<engine::Image>("imgProcess", &bar->GetGameObject());
    bar->txtProcess = MakeWith<engine::Text>("txtProcess", &bar->GetGameObject());
    for (int i = 0; i < 4; ++i) bar->listProcess.emplace_back(MakeWith<engine::Image>(fmt::format("Segment{}", i), &bar->GetGameObject()));
    return bar;
}

ColorBucketController* BuildBucketRow(GameObject* parent) {
    auto* row = MakeWith<ColorBucketController>("ColorBucketController", parent);
    for (int i = 0; i < GameScene::kBucketCount; ++i) {
        auto* bucket = MakeWith<ItemColorBucket>(fmt::format("Bucket{}", i), &row->GetGameObject());
        bucket->btnOnClick = bucket->GetGameObject().AddComponent<engine::Button>();
        bucket->imgIcon = MakeWith<engine::Image>("imgIcon", &bucket->GetGameObject());
        row->ColorBucket.emplace_back(bucket);
    }
    return row;
}

PopupChooseModelController* BuildMenu() {
    auto* menu = MakeWith<PopupChooseModelController>("PopupChooseModelController");
    GameObject* root = &menu->GetGameObject();
    menu->transformsConten = Make("transformsConten", root);
    menu->ParenDataAsset = Make("ParenDataAsset", root);
    menu->BtnBack = MakeButton("BtnBack", root);
    menu->BtnTip = MakeButton("BtnTip", root);
    menu->popupTuT = Make("popupTuT", root, false);
    menu->PopupWellCome = Make("PopupWellCome", nullptr, false);
    menu->PopupUnLock = Make("PopupUnLock", nullptr, false);
    menu->prefabBgIcon = engine::Resources::Load<PrefabItemModel>(SceneTemplates::kTile);
    return menu;
}

PopupUIGamePlay* BuildHud(GamePlayController* gp, RotateWithMouse* rotate, InputController*& input) {
    auto* hud = MakeWith<PopupUIGamePlay>("PopupUIGamePlay", nullptr, false);
    GameObject* root = &hud->GetGameObject();
    hud->gamePlayController = gp;
    GameObject* play = Make("GroupUIPlay", root);
    hud->GroupUIPlay = play;
    hud->colorBucketController = BuildBucketRow(play);
    hud->GroupShowWin = Make("GroupShowWin", root, false);
    hud->BtnBack = MakeButton("BtnBack", root);
    hud->BtnHome = MakeButton("BtnHome", root);
    hud->popupTuT = Make("popupTuT", root, false);
    for (auto* fx : {&hud->fxWin, &hud->fxWin2}) {
        auto* effect = MakeWith<engine::ParticleSystem>(fx == &hud->fxWin ? "fxWin" : "fxWin2", root, false);
        effect->duration = kWinFxSeconds;
        *fx = effect;
    }
    hud->listVec3.resize(GameScene::kLaunchPoints);

    GameObject* surfaceObject = Make("InputController", root);
    hud->InputController = surfaceObject;
    input = surfaceObject->AddComponent<InputController>();
    input->_gamePlayController = gp;
    input->_rotateWithMouse = rotate;
    auto* surface = surfaceObject->AddComponent<engine::InputSurface>();
    const engine::Handle<InputController> handlers(input);
    surface->onPointerDown = [handlers](const engine::PointerEventData& e) { if (handlers) handlers->OnDown(e); };
    surface->onPointerUp = [handlers](const engine::PointerEventData& e) { if (handlers) handlers->OnUp(e); };
    surface->onPointerClick = [handlers](const engine::PointerEventData& e) { if (handlers) handlers->OnClick(e); };
    surface->onDrag = [handlers](const engine::PointerEventData& e) { if (handlers) handlers->OnMouseDrag(e); };
    return hud;
}

void BuildColouringScreen(GamePlayController* gp, engine::Camera* camera) {
    GameObject* root = &gp->GetGameObject();
    gp->mask = 1 << Marbles::kLayer;
    gp->timeDelay = GameScene::kTimeDelay;
    gp->TransformParentModel = Make("TransformParentModel", root);
    for (int i = 0; i < GameScene::kLaunchPoints; ++i) {
        GameObject* point = Make(fmt::format("ListPostion{}", i), root);
        point->GetTransform().SetLocalPosition(kLaunchPositions[i]);
        gp->ListPostion.emplace_back(point);
    }
    gp->bloeckPanel = Make("bloeckPanel", root, false);
    gp->BtnScale = MakeButton("BtnScale", root);
    gp->BtnAutoFillTest = MakeButton("BtnAutoFillTest", root, false);
    gp->BtnAutoFillTestOff = MakeButton("BtnAutoFillTestOff", root, false);
    gp->tut_Hand_Click = Make("tut_Hand_Click", root, false);
    gp->tut_Hand_Rotate = Make("tut_Hand_Rotate", root, false);
    gp->tut_Hand_Zoom = Make("tut_Hand_Zoom", root, false);
    gp->tut_Rotate_To_Original_Position = Make("tut_Rotate_To_Original_Position", root, false);
    gp->tut_Tips = Make("tut_Tips", root, false);
    gp->popupRVGold = Make("PopupRVGold", nullptr, false);
    gp->_panelRating = Make("PanelRating", nullptr, false);
    gp->PrefabMarblesFillColor = engine::Resources::Load<ColoredMarbles>(SceneTemplates::kFlyingMarble);
    gp->Process = BuildProgressBar(root);
    MakeWith<ZoomInZoomOut>("ZoomInZoomOut", root)->mainCamera = camera;
}

} // namespace

GameScene* GameScene::Current() { return engine::World::Current().FindObjectOfType<GameScene>(); }

void GameScene::Build() {
    EnsureServices();
    auto* scene = MakeWith<GameScene>("GameScene");
    scene->sound = BuildSound();
    engine::Camera* camera = nullptr;
    CameraFollow* rig = BuildRig(camera);
    scene->rig = rig;
    scene->camera = camera;
    auto* marker = MakeWith<FindCenteroidPoint>("FindCenteroidPoint");
    auto* rotate = MakeWith<RotateWithMouse>("RotateWithMouse");
    rotate->objectCenter = Make("objectCenter");

    auto* gp = MakeWith<GamePlayController>("GamePlayController", nullptr, false);
    BuildColouringScreen(gp, camera);
    gp->_cameraFollow = rig;
    gp->RotateWithMouse = rotate;
    gp->FindCenteroidPoint = marker;
    InputController* input = nullptr;
    auto* hud = BuildHud(gp, rotate, input);
    gp->UIGamePlay = hud;
    hud->_panelRating = gp->_panelRating;

    auto* menu = BuildMenu();
    menu->PopupGamePlay = gp;
    gp->PopupChooseModelController = menu;

    scene->menu = menu;
    scene->gamePlay = gp;
    scene->hud = hud;
    scene->input = input;
}

} // namespace mt
