// An animator with bool parameters: one of them opens and closes its object (scale and fade).
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// The motion every panel of the game needs: while the driving parameter is true the object
// grows from closedScale to full size and fades in from closedAlpha, over duration seconds of
// game time with an ease-out; when it turns false it plays back. The fade applies to every
// graphic below the object, and a faded-out panel no longer takes the pointer. On enable the
// object jumps to the state its parameter asks for, so a panel activated closed stays hidden
// until it is opened.
class Animator : public Cloneable<Animator> {
public:
    std::string parameter = "isOpen";
    float duration = 0.25f;
    float closedScale = 0.85f;
    float closedAlpha = 0.0f;

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;

    // How far open, 0 to 1, and what that looks like.
    float Progress() const { return progress_; }
    float Alpha() const;
    bool IsAnimating() const { return progress_ != Target(); }

    void OnEnable() override;
    void Update() override;

private:
    float Target() const { return GetBool(parameter) ? 1.0f : 0.0f; }
    float Eased() const;
    void Apply();

    std::map<std::string, bool, std::less<>> bools_;
    float progress_ = 0.0f;
};

} // namespace engine
