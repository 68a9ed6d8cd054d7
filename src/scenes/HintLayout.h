// The five tutorial hints of the colouring screen: a hand for each gesture, with its caption.
#pragma once

namespace engine {
class GameObject;
}

namespace mt {

class GamePlayController;

class HintLayout {
public:
    // The hints (hidden) under the parent, in the play controller's hint fields. Nothing of them
    // takes a press.
    static void Build(GamePlayController& gp, engine::GameObject& parent);
};

} // namespace mt
