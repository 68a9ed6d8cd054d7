// The --autoplay driver.
#include "app/AutoplayDriver.h"

#include "ads/AdsManager.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRays.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "scenes/GameScene.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace mt {

// Plays one model without a player: opens it from its tile, taps to colour it and writes JSON
// lines on the way. Start returns null for an unknown model name; otherwise the driver sits on an
// object kept across scene loads and Update does the work. Update retries OpenModel until opened_
// is set, then on each frame reports finished parts and either ends the run or tries a tap. Scene,
// menu and game are looked up again on each use, as they may not be there yet. The driver writes
// to out during the whole run, so that stream must outlive it.
AutoplayDriver* AutoplayDriver::Start(const std::string& modelName, std::ostream& out, std::function<int()> adsClosed) {
    const auto model = TypeModelFromName(modelName);
    if (!model) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("AutoplayDriver");
    engine::GameObject::DontDestroyOnLoad(object);
    return object->AddComponent<AutoplayDriver>(*model, out, std::move(adsClosed));
}

void AutoplayDriver::Awake() { input_ = std::make_unique<engine::ScriptedInput>(engine::World::Current()); }

void AutoplayDriver::Update() {
    // PrintSummary sets this flag, so a frame that still comes after the quit request does
    // nothing.
    if (summaryPrinted_) return;
    // A player cannot reach the game behind a full-screen advertisement.
    if (const AdsManager* ads = AdsManager::Instance.Get(); ads != nullptr && ads->IsFullScreenAdOnScreen()) return;
    if (!opened_) {
        opened_ = OpenModel();
        return;
    }
    // Runs before the done check, so that the last part's line comes out ahead of the summary.
    ReportParts();
    const GameScene* scene = GameScene::Current();
    const PopupChooseModelController* menu = scene ? scene->menu.Get() : nullptr;
    const auto record = menu ? menu->dataUserAllModel.Find(model_) : nullptr;
    if (record && record->IsDone) {
        PrintSummary();
        engine::World::Current().RequestQuit();
        return;
    }
    Colour();
}

// Returns false while the menu or the tile is missing, and Update tries again on the next frame.
// True means no more tries, also when the tile refuses the click: the summary printed there stops
// Update from going on to colour.
bool AutoplayDriver::OpenModel() {
    const GameScene* scene = GameScene::Current();
    PopupChooseModelController* menu = scene ? scene->menu.Get() : nullptr;
    if (menu == nullptr) return false;
    const auto tile = menu->ListPrefabItemModels.find(model_);
    if (tile == menu->ListPrefabItemModels.end() || !tile->second) return false; // tiles not built yet
    engine::Button* button = tile->second->Button.Get();
    if (button == nullptr || !button->Click()) {
        engine::Log::Error("autoplay: the tile of {} does not react", TypeModelName(model_));
        PrintSummary();
        engine::World::Current().RequestQuit();
        return true;
    }
    return true;
}

// Sends at most one tap a call, and only after the last one has played out: nothing in flight and
// the scripted input finished. With no part chosen, or nothing left to colour in it, the call just
// waits for a later frame.
void AutoplayDriver::Colour() {
    const GameScene* scene = GameScene::Current();
    const GamePlayController* gp = scene ? scene->gamePlay.Get() : nullptr;
    if (gp == nullptr || !gp->GetGameObject().ActiveInHierarchy() || gp->FlightsInAir() > 0 || !input_->Finished())
        return;
    const PartTheModel* part = gp->ChosenPart();
    if (part == nullptr || part->quantityMarblesUncolor == 0) return;
    const std::optional<glm::vec2> at = ClearTap();
    if (!at) return;
    input_->Tap(*at, engine::World::Current().GetClock().Now());
    ++taps_;
}

// Looks for a point where a tap lands on the input surface and the camera ray hits nothing in the
// game's mask. Heights go from the middle outwards, each tried kEdge from the left and then from
// the right. When all ten points fail it returns nullopt, and Colour asks again on a later frame.
std::optional<glm::vec2> AutoplayDriver::ClearTap() const {
    const GameScene* scene = GameScene::Current();
    const engine::Camera* camera = scene ? scene->camera.Get() : nullptr;
    const GamePlayController* gp = scene ? scene->gamePlay.Get() : nullptr;
    if (camera == nullptr || gp == nullptr) return std::nullopt;
    const glm::vec2 screen(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    const engine::EventSystem& events = engine::World::Current().GetSystem<engine::EventSystem>();
    for (float fraction : {0.5f, 0.35f, 0.65f, 0.25f, 0.75f})
        for (float x : {kEdge, screen.x - kEdge}) {
            // Window y runs down and pos y runs up: on a screen 1280 high, fraction 0.25 gives
            // window y 320 and pos y 960. The raycasts take pos, while the tap takes the returned
            // window point.
            const glm::vec2 window(x, screen.y * fraction);
            const glm::vec2 pos(window.x, screen.y - window.y);
            // If something else receives this point, such as a button, the tap would go there and
            // not to the game.
            if (dynamic_cast<engine::InputSurface*>(events.Raycast(pos).receiver) == nullptr) continue;
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(engine::ScreenPointToRay(*camera, pos, screen), GamePlayController::kRayLength,
                                         gp->mask, hit))
                continue;
            return window;
        }
    if (!warned_) engine::Log::Warn("autoplay: no clear place to tap; waiting for one");
    warned_ = true;
    return std::nullopt;
}

void AutoplayDriver::ReportParts() {
    const GameScene* scene = GameScene::Current();
    const GamePlayController* gp = scene ? scene->gamePlay.Get() : nullptr;
    const ModelController* model = gp ? gp->model.Get() : nullptr;
    if (model == nullptr || model->type != model_) return;
    // Flags already set survive the resize, so each part is reported once although this runs every
    // frame.
    reported_.resize(static_cast<std::size_t>(model->PartCount()), 0);
    for (int i = 0; i < model->PartCount(); ++i) {
        const PartTheModel* part = model->PartAt(i);
        // Having no marbles left to colour is not enough: the part's data must also exist and be
        // marked as shown.
        if (part == nullptr || reported_[static_cast<std::size_t>(i)] || part->quantityMarblesUncolor > 0 ||
            !part->_data || !part->_data->IsShow)
            continue;
        reported_[static_cast<std::size_t>(i)] = 1;
        const nlohmann::json line = {
            {"index", i}, {"slot", TypePartName(part->typePart)}, {"marbles", part->MarblesList.size()}};
        *out_ << line.dump() << std::endl;
    }
}

void AutoplayDriver::PrintSummary() {
    if (summaryPrinted_) return;
    summaryPrinted_ = true;
    const GameScene* scene = GameScene::Current();
    const PopupChooseModelController* menu = scene ? scene->menu.Get() : nullptr;
    const auto record = menu ? menu->dataUserAllModel.Find(model_) : nullptr;
    // Without a menu this is an empty iterator that must not be compared; the next line tests menu
    // first for that reason.
    const auto cached = menu ? menu->AssetModels.find(model_) : decltype(menu->AssetModels)::const_iterator{};
    const ModelController* templ = menu && cached != menu->AssetModels.end() ? cached->second.Get() : nullptr;
    const int parts = templ ? templ->PartCount() : 0;
    const int marbles = templ ? templ->MarbleCount() : 0;
    // Summed from the model's record and not from taps_, so it covers all the record holds,
    // however it was filled.
    std::size_t coloured = 0;
    if (record)
        for (const auto& [slot, part] : record->DataPartTheModel)
            if (part) coloured += part->listIdMarblesFillColor.size();
    const nlohmann::json summary = {{"model", TypeModelName(model_)},
                                    {"done", record && record->IsDone},
                                    {"parts", parts},
                                    {"marbles", marbles},
                                    {"coloured", coloured},
                                    {"taps", taps_},
                                    {"game_seconds", engine::World::Current().GetClock().Now()},
                                    {"ads", adsClosed_ ? adsClosed_() : 0}};
    *out_ << summary.dump() << std::endl;
}

} // namespace mt
