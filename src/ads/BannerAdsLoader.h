// Shows the banner while its scene object is active, and hides it when the object goes.
#pragma once

#include "engine/scene/Component.h"

namespace mt {

class BannerAdsLoader : public engine::Cloneable<BannerAdsLoader> {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace mt
