/*
 * Passes one ShowVideo request to the ad manager through withInstance, keeping no reference to it.
 */
#include "game/ads/calling_test_ads.h"

#include "game/ads/ads.h"

namespace game {

void CallingTestAds::start() {
  Velmora::Ads::withInstance([](Velmora::Ads& ads) { ads.ShowVideo(); });
}

}  // namespace game
