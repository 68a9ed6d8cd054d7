// The panel that blocks play while the phone is offline, when the remote configuration asks for it.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine

namespace mt {

class GamePlayController;

// The component stays active to keep watching the reachability; only _content shows and hides.
class PanelNoInternet : public engine::Component {
public:
    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::Button> btnOk;
    engine::Handle<GamePlayController> _gamePlayController;
    bool isShow = false;

    void Awake() override;
    void Update() override;

    void OnShow();
    void OnHide();
    void OnBtnOkClicked();

    // The watcher with its covering panel (hidden) on a layer above every screen.
    static PanelNoInternet* Build(engine::Transform* canvas);

private:
    GamePlayController* Play() const;
};

} // namespace mt
