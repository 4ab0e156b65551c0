// A smart banner shown through the ad simulation, set to fill every load at once: for tests of
// screens laying out beside the banner's strip. Keep the view alive while the screens are checked.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/admob/banner_view.h"

namespace testing_support {

inline std::shared_ptr<adsim::admob::BannerView> showBanner(engine::Engine& engine,
                                                            const std::string& name,
                                                            adsim::admob::AdPosition where) {
  adsim::Config c;
  c.fillRate = 1.0;
  c.latencySeconds = 0.1;
  if (adsim::AdSimSystem* sim = adsim::AdSimSystem::find())
    sim->setConfig(c);
  else
    adsim::installAdSim(engine, c);
  auto banner = adsim::admob::BannerView::create(name, adsim::admob::AdSize::smartBanner(), where);
  banner->loadAd(adsim::admob::AdRequest::Builder().build());
  return banner;
}

}  // namespace testing_support
