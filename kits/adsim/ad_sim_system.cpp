// AdSimSystem: timers in unscaled time, fill decisions from a seeded generator of its own (so the
// game's random draws do not shift the ads, and the ads do not shift the game's), the overlay
// with its time-scale hold, and the banner list.
#include "kits/adsim/ad_sim_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "kits/adsim/admob/reward_based_video_ad.h"
#include "kits/adsim/orrin/orrin_network.h"
#include "kits/adsim/sdk_error.h"

namespace adsim {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // fixed-delta frames sum to 0.99999 for one second

// Smart banners pick their height from the screen's, as phones do.
int smartBannerHeight(int screenHeight) {
  if (screenHeight <= 400) return 32;
  if (screenHeight <= 720) return 50;
  return 90;
}
}  // namespace

// The later initialisers read config_, not the parameter, which has been moved from by then; this
// relies on config_ being declared first. Without an autoClose setting, a headless run closes its
// ads by itself.
AdSimSystem::AdSimSystem(Config config, bool headless)
    : config_(std::move(config)),
      autoClose_(config_.autoClose.value_or(headless)),
      rng_(config_.seed),
      orrin_(std::make_unique<orrin::OrrinNetwork>(*this)) {}

// Defined here because the header only forward-declares OrrinNetwork, and the unique_ptr needs the
// complete type to delete it.
AdSimSystem::~AdSimSystem() = default;

AdSimSystem* AdSimSystem::find() {
  engine::Engine* e = engine::Engine::currentOrNull();
  return e ? e->system<AdSimSystem>() : nullptr;
}

// The generator is not reseeded, so a new seed has no effect here, and autoClose_ keeps its
// present value when the new configuration leaves it unset.
void AdSimSystem::setConfig(Config config) {
  config_ = std::move(config);
  if (config_.autoClose) autoClose_ = *config_.autoClose;
}

double AdSimSystem::now() const {
  engine::Engine* e = engine::Engine::currentOrNull();
  return e ? e->time().unscaledTime : 0.0;
}

// With no current engine there is no queue, and the callback is dropped without being run.
void AdSimSystem::post(std::function<void()> fn) {
  if (engine::Engine* e = engine::Engine::currentOrNull()) e->mainThreadQueue().post(std::move(fn));
}

// A negative delay counts as zero. The sequence number records the order of scheduling, which
// onInput uses to separate timers due at the same time.
void AdSimSystem::schedule(double delay, std::function<void()> fn) {
  timers_.push_back({now() + std::max(0.0, delay), nextSeq_++, std::move(fn)});
}

double AdSimSystem::fillRateFor(std::string_view adId) const {
  auto it = config_.fillRateById.find(adId);
  return it != config_.fillRateById.end() ? it->second : config_.fillRate;
}

void AdSimSystem::requestFill(Network network, std::string_view adId,
                              std::function<void(const std::string&)> done) {
  // Thrown before the load is counted and before a random draw, so an injected failure leaves both
  // the counter and later fill decisions as they were.
  if (failures_[index(network)].loadThrows)
    throw SdkError(std::string(tagOf(network)) + ": load failed (injected)");
  ++loads_[index(network)];
  std::string error;
  if (adId.empty()) {
    error = "Invalid request: empty ad id";
  } else {
    // Drawn at request time, so the outcome depends only on the order of requests.
    const double draw = static_cast<double>(rng_.value());
    // The comparison is strict: at a rate of 0.25 a draw of 0.2 fills and a draw of 0.25 does not.
    // An empty id never gets here and uses up no draw.
    if (!(draw < fillRateFor(adId))) error = "No fill";
  }
  engine::Log::debug("ADSIM: [" + std::string(tagOf(network)) + "] load " + std::string(adId) +
                     (error.empty() ? ": will fill" : ": " + error));
  // The result travels in two stages: the timer fires in onInput, then the callback goes through
  // the main-thread queue, so it never runs inside the timer loop.
  schedule(config_.latencySeconds, [this, done = std::move(done), error = std::move(error)] {
    post([done, error] { done(error); });
  });
}

bool AdSimSystem::beginFullScreen(FullScreenAd ad) {
  if (overlay_) {
    engine::Log::debug("ADSIM: [" + std::string(tagOf(ad.state.network)) + "] show of " +
                       ad.state.adId + " refused: another ad is up");
    return false;
  }
  ++shows_[index(ad.state.network)];
  ad.state.shownAt = now();
  ad.state.length = config_.adLengthSeconds;
  ad.state.completed = false;
  // Copied before ad is moved from. The copy becomes overlay_->state, the live one that onInput
  // marks completed; the state left inside the ad stays as it was at the start.
  OverlayState state = ad.state;
  overlay_ = Overlay{std::move(state), std::move(ad)};
  return true;
}

// Shared end of close() and destroyActivity(). The overlay is moved out and cleared before any
// callback, so a callback sees no ad up and may start another.
void AdSimSystem::endOverlay(bool destroyed) {
  if (!overlay_) return;
  Overlay ended = std::move(*overlay_);
  overlay_.reset();
  // An ad that ends before the first onEndFrame was never holding, and the time scale is then left
  // alone.
  if (holding_) {
    holding_ = false;
    engine::Time::setTimeScale(heldScale_);
  }
  if (destroyed && ended.ad.onActivityDestroyed) {
    ended.ad.onActivityDestroyed();
  } else if (ended.ad.onClosed) {
    ended.ad.onClosed(ended.state.completed);
  }
  // The SDK lets go of the ad only after the callbacks just posted have been delivered.
  post([keep = std::move(ended.ad.keepAlive)] {});
}

void AdSimSystem::close() {
  endOverlay(false);
}

void AdSimSystem::click() {
  if (overlay_ && overlay_->ad.onClicked) overlay_->ad.onClicked();
}

void AdSimSystem::destroyActivity() {
  endOverlay(true);
}

void AdSimSystem::setFailure(Network network, FailureInjection failure) {
  failures_[index(network)] = failure;
}

const FailureInjection& AdSimSystem::failure(Network network) const {
  return failures_[index(network)];
}

// Handles start at 1 and are not reused after a removal, so an old handle cannot reach a newer
// banner.
int AdSimSystem::addBanner(BannerState banner) {
  banner.handle = ++nextBanner_;
  banners_.push_back(std::move(banner));
  return nextBanner_;
}

// Replaces the whole stored state of the banner with the same handle; an unknown handle changes
// nothing.
void AdSimSystem::updateBanner(const BannerState& banner) {
  for (BannerState& b : banners_)
    if (b.handle == banner.handle) b = banner;
}

void AdSimSystem::removeBanner(int handle) {
  std::erase_if(banners_, [handle](const BannerState& b) { return b.handle == handle; });
}

ScreenRect AdSimSystem::rectOf(const BannerState& banner) const {
  return rectOf(banner, engine::Screen::width(), engine::Screen::height());
}

// y is measured up from the bottom edge. A 320 by 50 banner anchored Top on a 1280 by 720 screen
// gets x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670. A full-width banner with height 0 there
// takes the smart height, 50.
ScreenRect AdSimSystem::rectOf(const BannerState& banner, int screenWidth, int screenHeight) {
  const int w = banner.fullWidth ? screenWidth : banner.width;
  const int h =
      banner.fullWidth && banner.height == 0 ? smartBannerHeight(screenHeight) : banner.height;
  const int left = 0, centreX = (screenWidth - w) / 2, right = screenWidth - w;
  const int bottom = 0, centreY = (screenHeight - h) / 2, top = screenHeight - h;
  switch (banner.anchor) {
    case Anchor::Top:
      return {centreX, top, w, h};
    case Anchor::Bottom:
      return {centreX, bottom, w, h};
    case Anchor::TopLeft:
      return {left, top, w, h};
    case Anchor::TopRight:
      return {right, top, w, h};
    case Anchor::BottomLeft:
      return {left, bottom, w, h};
    case Anchor::BottomRight:
      return {right, bottom, w, h};
    case Anchor::Center:
      return {centreX, centreY, w, h};
  }
  // Reached only by an anchor value outside the enumerators, which is placed as Top.
  return {centreX, top, w, h};
}

const std::shared_ptr<admob::RewardBasedVideoAd>& AdSimSystem::admobRewardedVideo() {
  if (!admobRewarded_) admobRewarded_ = admob::RewardBasedVideoAd::makeShared();
  return admobRewarded_;
}

// A banner that spans at least half the screen's width along its top or bottom edge takes that
// strip from the screens; a box in a corner (a medium rectangle) takes none.
void AdSimSystem::updateBannerStrips(engine::Engine& engine) const {
  const int w = engine.screenWidth(), h = engine.screenHeight();
  int top = 0, bottom = 0;
  for (const BannerState& b : banners_) {
    if (!b.visible) continue;
    const ScreenRect r = rectOf(b, w, h);
    if (r.width * 2 < w) continue;
    // Banners on the same edge are not added up: the tallest sets the strip, so heights 50 and 90
    // at the top give 90.
    if (r.y + r.height >= h)
      top = std::max(top, r.height);
    else if (r.y <= 0)
      bottom = std::max(bottom, r.height);
  }
  // The engine is told only of a change, including the return to 0 when the last such banner is
  // hidden or removed.
  if (top != engine.bannerTop() || bottom != engine.bannerBottom())
    engine.setBannerStrips(top, bottom);
}

void AdSimSystem::onInput(engine::Engine& engine) {
  updateBannerStrips(engine);
  const double t = now();
  // Due timers in due order; a timer may schedule more, which wait for a later frame.
  dueScratch_.clear();
  // Due timers are moved out before any of them runs, because a callback may call schedule(), and
  // growing timers_ during this loop would invalidate the iterator.
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= t + kTimeEpsilon) {
      dueScratch_.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  // std::sort is not stable, so equal due times are settled by sequence number: the one scheduled
  // first runs first.
  std::sort(dueScratch_.begin(), dueScratch_.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (Timer& timer : dueScratch_) timer.fn();
  dueScratch_.clear();

  if (!overlay_) return;
  OverlayState& s = overlay_->state;
  // Completion is reported once per ad. With a length of 5 and a start at 10, it comes in the
  // first frame whose time reaches 15, less the epsilon.
  if (!s.completed && t - s.shownAt + kTimeEpsilon >= s.length) {
    s.completed = true;
    if (overlay_->ad.onCompleted) overlay_->ad.onCompleted();
  }
  // Comes after the completion step, so an ad that closes by itself passes completed = true to
  // onClosed, in the same frame as onCompleted.
  if (s.completed && autoClose_) close();
}

// Runs each frame while an ad is up. From a scale of 1, the first pass stores 1 and sets 0; if the
// game then sets 0.5, the next pass stores 0.5 and sets 0 again, and endOverlay() restores 0.5. A
// game already paused when the ad went up has 0 stored, so it stays paused afterwards.
void AdSimSystem::onEndFrame(engine::Engine&) {
  if (!overlay_) return;
  const float scale = engine::Time::timeScale();
  if (!holding_) {
    holding_ = true;
    heldScale_ = scale;
  } else if (scale != 0.0f) {
    heldScale_ = scale;  // the game asked for this while the ad was up: it applies after
  }
  if (scale != 0.0f) engine::Time::setTimeScale(0.0f);
}

// Pending loads and the ad on screen are dropped without their callbacks being called.
void AdSimSystem::onShutdown(engine::Engine&) {
  timers_.clear();
  overlay_.reset();
  holding_ = false;
}

AdSimSystem& installAdSim(engine::Engine& engine, Config config) {
  auto clamp = [](double& v, double lo, double hi, double fallback, const char* name) {
    // NaN is tested on its own because it fails both range comparisons and std::clamp would not
    // replace it. A fill rate of 1.7 becomes 1, while NaN becomes the fallback.
    if (std::isnan(v) || v < lo || v > hi) {
      const double fixed = std::isnan(v) ? fallback : std::clamp(v, lo, hi);
      engine::Log::warning("ADSIM: [config] " + std::string(name) + " " + std::to_string(v) +
                           " is out of range; using " + std::to_string(fixed));
      v = fixed;
    }
  };
  const Config base;
  clamp(config.fillRate, 0.0, 1.0, base.fillRate, "fill rate");
  clamp(config.latencySeconds, 0.0, 3600.0, base.latencySeconds, "latency");
  clamp(config.adLengthSeconds, 0.0, 3600.0, base.adLengthSeconds, "ad length");
  clamp(config.orrinRetrySeconds, 0.0, 3600.0, base.orrinRetrySeconds, "retry delay");
  // Must follow the clamp of the general fill rate, which is the fallback here: a NaN rate for one
  // id takes the corrected general rate.
  for (auto& [id, rate] : config.fillRateById) clamp(rate, 0.0, 1.0, config.fillRate, "fill rate");
  // A second install changes only the configuration; timers, banners, counters and the generator's
  // position carry on.
  if (AdSimSystem* installed = engine.system<AdSimSystem>()) {
    installed->setConfig(std::move(config));
    return *installed;
  }
  const bool headless = engine.config().headless;
  return engine.addSystem(std::make_unique<AdSimSystem>(std::move(config), headless));
}

}  // namespace adsim
