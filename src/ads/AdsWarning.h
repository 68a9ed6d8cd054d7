// The countdown banner that slides in during the three seconds before a looped interstitial.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "platform/Event.h"

#include <glm/vec3.hpp>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace mt {

// Listens to AdsManager::OnPrepareShowLoopIntersAds while enabled: true slides it in and counts
// "Ads start after : 3s" down to 0s, one a second, then slides it out; false slides it out.
class AdsWarning : public engine::Cloneable<AdsWarning> {
public:
    engine::Handle<engine::Text> _tmpContent;
    glm::vec3 _posShow{0.0f};
    glm::vec3 _posHide{0.0f};
    float _time = 0.3f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

    void Show();
    void Hide();

private:
    void OnPrepareShow(bool show);
    void SlideTo(glm::vec3 position);
    engine::Routine IE_CountDown();

    engine::Handle<engine::RectTransform> _rect;
    platform::Event<bool>::Id subscription_ = 0;
};

} // namespace mt
