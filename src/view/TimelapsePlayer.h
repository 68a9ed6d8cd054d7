// Shows a replay's moments on a model: parts hidden or sliding in, marbles dark or coloured, the model turned.
#pragma once

#include "core/ModelController.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "view/TimelapsePlan.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

namespace mt {

// Only looks and places change: the marbles' renderers get their materials directly, so no
// marble is claimed or coloured and no progress record is touched. Restore puts back every look,
// place and activation Begin found. Seen from the eye, the model turning on the vertical axis
// through its middle is the camera orbiting it: the light travels with the eye.
class TimelapsePlayer {
public:
    // Takes the model over for the plan; its parts go to their rest places to measure the
    // finished model, then Show(0) would show the start.
    void Begin(ModelController& model, TimelapsePlan plan);
    // The model as the replay has it at time t (forwards is cheap: only the marbles coloured
    // since the last call change; going back starts the colours again).
    void Show(double t);
    // Everything back as Begin found it; the player is idle again.
    void Restore();

    bool Active() const { return static_cast<bool>(model_); }
    const TimelapsePlan& Plan() const { return plan_; }
    // The finished model's middle, where the turning axis passes (world space).
    glm::vec3 Centre() const { return centre_; }
    // How far the finished model reaches from its turning axis, and up or down from its middle.
    float Reach() const { return reach_; }
    float HalfHeight() const { return halfHeight_; }
    // Marbles shown coloured now.
    int Coloured() const { return coloured_; }

private:
    struct PartPlace {
        engine::Handle<engine::GameObject> object;
        glm::vec3 localPosition{0.0f};
        bool active = false;
    };
    struct Look {
        engine::Handle<engine::MeshRenderer> renderer;
        engine::MaterialRef material;
    };

    void Measure();
    void ShowParts(double t);
    void ShowColours(double t);
    void ShowTurn(double t);
    void Darken();

    engine::Handle<ModelController> model_;
    TimelapsePlan plan_;
    std::vector<PartPlace> places_;
    std::vector<Look> looks_;
    glm::vec3 basePosition_{0.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 centre_{0.0f};
    float reach_ = 0.0f;
    float halfHeight_ = 0.0f;
    int coloured_ = 0;
};

} // namespace mt
