// The welcome look shared by the start-up screen and the game scene's welcome panel: sky, beads, title.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Image;
class Transform;
} // namespace engine

namespace mt {

class WelcomeLayout {
public:
    // A full-screen canvas of that order with the backdrop, a scatter of coloured beads and the
    // title; nothing on it takes the pointer.
    static engine::GameObject* Build(engine::Transform* parent, const std::string& name, int sortingOrder, bool active);
    // The loading bar near the bottom, with its caption; returns the fill image.
    static engine::Image* LoadingBar(engine::GameObject& screen);
};

} // namespace mt
