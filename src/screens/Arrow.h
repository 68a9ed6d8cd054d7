// The arrow of the reward popup: sweeps over the multiplier zones and tells the popup which one it is over.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
} // namespace engine

namespace mt {

class PopupRVGold;

// The arrow and the zones are children of one bar; each zone is tagged "xNumber" and named after
// its multiplier ("x3"). The arrow moves back and forth along the bar; entering a zone counts as
// a trigger contact with it, and a zone contact sets the popup's multiplied gold.
class Arrow : public engine::Component {
public:
    static constexpr const char* kZoneTag = "xNumber";

    engine::Handle<PopupRVGold> popupRvGold;
    float sweepSpeed = 420.0f; // reference pixels a second

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    // The multiplier a zone's name carries ("x5" is 5); 0 when the name carries none.
    static int ZoneNumber(const engine::GameObject& zone);
    // Puts the arrow at this x along its bar (0 is the middle) and reports the zone it enters.
    void MoveTo(float x);

private:
    engine::GameObject* ZoneUnder(float x) const;
    float HalfRange() const;

    float direction_ = 1.0f;
    engine::Handle<engine::GameObject> zone_;
};

} // namespace mt
