// The banner follows its scene object.
#include "ads/BannerAdsLoader.h"

#include "ads/AdsManager.h"

namespace mt {

void BannerAdsLoader::OnEnable() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
}

void BannerAdsLoader::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
}

} // namespace mt
