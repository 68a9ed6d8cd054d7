// The "Services" template: every service component of the game, instantiated once and kept across scene loads.
#pragma once

namespace engine {
class GameObject;
}

namespace mt {

// The welcome screen loads it by path, instantiates it and marks the copy to survive scene loads.
// One child per service (named after its component), the ad manager with all four formats, and
// the looped interstitial's countdown banner on an overlay canvas of its own.
class ServicesTemplate {
public:
    static constexpr const char* kPath = "Services";

    static engine::GameObject* Make();
    // Registers Make with the resources under kPath.
    static void Register();
};

} // namespace mt
