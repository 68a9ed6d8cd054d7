// The game scene (build index 1): its object tree, references and tuning values, built in code.
#pragma once

#include "catalogue/CatalogueLimits.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace mt {

class CameraFollow;
class GamePlayController;
class InputController;
class PanelNoInternet;
class PlayControls;
class PanelRating;
class PopupChooseModelController;
class PopupRVGold;
class PopupUIGamePlay;
class SoundController;
class TimelapseController;

// Lives on the scene's "GameScene" object so that code outside the scene (tests, the autoplay
// driver) can reach the main objects even while they are inactive.
class GameScene : public engine::Component {
public:
    static constexpr int kBuildIndex = 1;
    static constexpr int kBucketCount = CatalogueLimits::kBucketRowLength;

    engine::Handle<PopupChooseModelController> menu;
    engine::Handle<GamePlayController> gamePlay;
    engine::Handle<PopupUIGamePlay> hud;
    engine::Handle<InputController> input;
    engine::Handle<CameraFollow> rig;
    engine::Handle<engine::Camera> camera;
    engine::Handle<SoundController> sound;
    engine::Handle<PanelRating> rating;
    engine::Handle<PopupRVGold> reward;
    engine::Handle<PanelNoInternet> noInternet;
    engine::Handle<engine::GameObject> welcome;    // the plain welcome panel the selection screen's back shows
    engine::Handle<PlayControls> controls;         // keys and controller; the find hint binds to it
    engine::Handle<TimelapseController> timelapse; // the finished view's replay, which Back ends first

    // The scene's builder (what the editor's scene file would hold).
    static void Build();
    // The instance of the scene now loaded, or nullptr.
    static GameScene* Current();
};

} // namespace mt
