// The play controller's presses and fill chain: the per-frame press, the fill routine, launches and landings.
#include "core/GamePlayController.h"

#include "ads/AdsManager.h"
#include "audio/SoundController.h"
#include "catalogue/DataAsset.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/ColorBucketController.h"
#include "core/ColoredMarbles.h"
#include "core/ItemColorBucket.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraRays.h"
#include "engine/resources/ObjectPool.h"
#include "engine/routine/AsyncScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "platform/Haptics.h"
#include "platform/Network.h"
#include "view/CameraFollow.h"
#include "view/PopupUIGamePlay.h"

namespace mt {

// One marble in the air: what it was launched at, in which opening of the screen.
struct GamePlayController::Flight {
    std::uint64_t serial = 0;
    engine::Handle<ColoredMarbles> flying;
    engine::Handle<engine::GameObject> launchPoint;
    engine::Handle<ModelController> model;
    engine::Handle<PartTheModel> part;
    std::shared_ptr<DataPartTheModel> record; // the live tree's record of the target's part
    TypeModel type = TypeModel::None;
    TypePart typePart = TypePart::Part_1;
    int id = 0;
};

namespace {

bool Online() {
    const AdsManager* ads = AdsManager::Instance.Get();
    return ads ? ads->CheckInternet() : platform::Network::IsReachable();
}

bool VibrationOn() {
    const SoundController* sound = SoundController::I();
    return sound == nullptr || sound->IsVibrationOn();
}

// After the landing pause the flying marble goes back to its launch point and to the pool. It
// belongs to no routine host: everything is re-resolved after the wait.
engine::AsyncTask ReturnAfterLanding(engine::Handle<ColoredMarbles> flying, engine::Handle<engine::GameObject> launch) {
    co_await engine::AsyncScheduler::Delay(GamePlayController::kLandingPauseMilliseconds);
    ColoredMarbles* marble = flying.Get();
    if (marble == nullptr) co_return;
    if (engine::MeshRenderer* renderer = marble->MeshRenderer.Get()) renderer->SetVisible(true);
    engine::Transform& t = marble->GetTransform();
    if (engine::GameObject* point = launch.Get()) t.SetParent(&point->GetTransform());
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(GamePlayController::kFlyingMarbleScale));
    engine::ObjectPool::Instance().Return(&marble->GetGameObject());
}

} // namespace

engine::GameObject* GamePlayController::RaycastPointer() const {
    const CameraFollow* rig = _cameraFollow.Get();
    const engine::Camera* camera = rig ? rig->Camera.Get() : nullptr;
    if (camera == nullptr) return nullptr;
    const glm::vec2 screen(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    const engine::Ray ray = engine::ScreenPointToRay(*camera, engine::Input::MousePosition(), screen);
    engine::RaycastHit hit;
    return engine::Physics::Raycast(ray, kRayLength, mask, hit) ? hit.gameObject : nullptr;
}

void GamePlayController::AutoFillColorMask() {
    const mt::PopupChooseModelController* menu = PopupChooseModelController.Get();
    const ModelController* opened = model.Get();
    if ((menu && menu->GetGameObject().ActiveInHierarchy()) || isPause || opened == nullptr || opened->isDone ||
        !Online())
        return;
    if (!engine::Input::GetMouseButton(0)) {
        isVibration = true;
        return;
    }
    engine::GameObject* hit = RaycastPointer();
    if (hit == nullptr || engine::Input::TouchCount() != 1) {
        StartCoroutine(FillColorAuto(false));
        return;
    }
    Marbles* marble = hit->GetComponent<Marbles>();
    const ItemColorBucket* bucket = itemColorBucketChoose.Get();
    if (marble == nullptr || marble->isFillColor || bucket == nullptr || marble->Number != bucket->Number) return;
    PartTheModel* part = ChosenPart();
    // Only the chosen part's own marbles can be coloured; another part's marble merely shares the layer.
    if (part == nullptr || part->MarbleAt(marble->Id) != marble) return;
    if (isVibration && VibrationOn()) {
        isVibration = false;
        platform::Haptics::Haptic(platform::HapticPreset::MediumImpact);
    }
    part->UnOnClickMarble(marble->Id);
    InitMaskColor(marble);
    ++pressLaunches_;
}

engine::Routine GamePlayController::FillColorAuto(bool isClick) {
    if (!isAutoFill && !isClick) co_return;
    isAutoFill = false;
    PartTheModel* part = ChosenPart();
    const ItemColorBucket* bucket = itemColorBucketChoose.Get();
    if (part == nullptr || bucket == nullptr || part->quantityMarblesUncolor == 0) co_return;
    Marbles* marble = part->FirstFreeMarble(bucket->Number);
    if (marble == nullptr) {
        // Automatic mode was earned: an emptied bucket must not end it.
        if (isTest) isAutoFill = true;
        co_return;
    }
    part->UnOnClickMarble(marble->Id);
    InitMaskColor(marble);
    engine::Handle<GamePlayController> self(this);
    co_await engine::WaitForSeconds{isTest ? timeDelay : kHandFillSeconds};
    GamePlayController* gp = self.Get();
    if (gp == nullptr) co_return;
    if ((engine::Input::TouchCount() >= 1 && !isClick) || gp->isTest) gp->isAutoFill = true;
}

void GamePlayController::InitMaskColor(Marbles* prefabMarbles) {
    const ColoredMarbles* templ = PrefabMarblesFillColor.Get();
    PartTheModel* part = ChosenPart();
    ModelController* opened = model.Get();
    if (prefabMarbles == nullptr || templ == nullptr || ListPostion.empty() || part == nullptr) {
        engine::Log::Error(
            "GamePlayController: a flight cannot be launched (no target, template, launch point or part)");
        return;
    }
    const int count = static_cast<int>(ListPostion.size());
    if (idPostionColorMaskInit < 0 || idPostionColorMaskInit >= count) idPostionColorMaskInit = count - 1;
    const engine::Handle<engine::GameObject> launch = ListPostion[static_cast<std::size_t>(idPostionColorMaskInit)];
    engine::GameObject* point = launch.Get();
    engine::GameObject* copy =
        engine::ObjectPool::Instance().Spawn(templ->GetGameObject(), point ? &point->GetTransform() : nullptr);
    if (--idPostionColorMaskInit <= 0) idPostionColorMaskInit = count - 1;

    auto* flying = copy->GetComponent<ColoredMarbles>();
    if (engine::Collider* collider = flying->Collider.Get()) collider->SetEnabled(false);
    if (engine::MeshRenderer* renderer = flying->MeshRenderer.Get()) {
        const DataAsset* asset = DataAsset::Shared();
        if (asset) renderer->SetSharedMaterial(asset->Material(prefabMarbles->Number));
    }
    copy->GetTransform().SetParent(&prefabMarbles->GetTransform(), true);
    // Sized against its target, as it is against its launch point when it goes back: it flies
    // as big as the marble it colours, whatever scale the model's marbles were made at.
    copy->GetTransform().SetLocalScale(glm::vec3(kFlyingMarbleScale));
    if (ItemColorBucket* bucket = itemColorBucketChoose.Get()) bucket->MinusQuantity();

    auto flight = std::make_shared<Flight>();
    flight->serial = openSerial_;
    flight->flying = flying;
    flight->launchPoint = launch;
    flight->model = opened;
    flight->part = part;
    flight->record = part->_data;
    flight->type = opened->type;
    flight->typePart = part->typePart;
    flight->id = prefabMarbles->Id;
    ++flightsInAir_;

    // The move has no tween target: the landing must run even when the flying marble went back
    // to the pool with a model that was put away, so that the fill is still recorded.
    const engine::Handle<engine::GameObject> body(copy);
    engine::Handle<GamePlayController> self(this);
    engine::Tweens::To<glm::vec3>([body] { return body ? body->GetTransform().LocalPosition() : glm::vec3(0.0f); },
                                  [body](glm::vec3 p) {
                                      if (body) body->GetTransform().SetLocalPosition(p);
                                  },
                                  glm::vec3(0.0f), kFlightSeconds)
        .OnComplete([self, flight] {
            if (GamePlayController* gp = self.Get()) gp->Land(flight);
            else if (flight->record) flight->record->AddId(flight->id);
        })
        .Detach();
}

void GamePlayController::Land(const std::shared_ptr<Flight>& flight) {
    --flightsInAir_;
    ColoredMarbles* flying = flight->flying.Get();
    const bool current = flight->serial == openSerial_ && model && model == flight->model;
    if (!current) {
        // The screen was left (and maybe another model opened) while it flew: keep the fill in
        // the record it was launched for, and touch nothing that is on show now.
        if (flight->record) flight->record->AddId(flight->id);
        ShowLateLanding(*flight);
        if (flying) ReturnAfterLanding(flight->flying, flight->launchPoint).Detach();
        return;
    }
    if (SoundController* sound = SoundController::I()) sound->PlaySoundBallImpactDrop(engine::Random::Range(1, 3));
    if (flying) {
        flying->PlayFx();
        if (engine::Collider* collider = flying->Collider.Get()) collider->SetEnabled(true);
        if (engine::MeshRenderer* renderer = flying->MeshRenderer.Get()) renderer->SetVisible(false);
    }
    if (mt::PopupChooseModelController* menu = PopupChooseModelController.Get())
        menu->AddIdColorMaskFill(flight->type, flight->typePart, flight->id);
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->OnPlayerColoured();
    if (PartTheModel* part = flight->part.Get()) part->ChangeColorMarble(flight->id);
    ReturnAfterLanding(flight->flying, flight->launchPoint).Detach();
}

void GamePlayController::ShowLateLanding(const Flight& flight) {
    // The same model was opened again before this flight landed: it was set up with the marble
    // uncoloured and counted in its bucket. Colour it now, unless a flight of this opening
    // already claimed it (that one colours it when it lands).
    ModelController* opened = model.Get();
    if (opened == nullptr || opened->type != flight.type || opened->isDone) return;
    for (int i = 0; i < opened->PartCount(); ++i) {
        PartTheModel* part = opened->PartAt(i);
        if (part == nullptr || part->typePart != flight.typePart || part->_data != flight.record) continue;
        Marbles* marble = part->MarbleAt(flight.id);
        if (marble == nullptr || marble->isFillColor || marble->IsColored()) return;
        part->UnOnClickMarble(flight.id);
        if (part == ChosenPart())
            if (ColorBucketController* row = UIGamePlay ? UIGamePlay->colorBucketController.Get() : nullptr)
                for (const auto& handle : row->ColorBucket)
                    if (ItemColorBucket* bucket = handle.Get();
                        bucket && bucket->GetGameObject().ActiveSelf() && bucket->Number == marble->Number)
                        bucket->MinusQuantity();
        part->ChangeColorMarble(flight.id);
        return;
    }
}

void GamePlayController::BtnAutoFill() { isAutoFill = !isAutoFill; }

} // namespace mt
