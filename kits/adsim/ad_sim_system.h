// The simulated ad networks' shared machinery, one per engine: load timers and fill decisions,
// the full-screen ad that is up, the banners on screen, and test hooks for failing calls.
//
// Timing. Loads complete after Config::latencySeconds of UNSCALED time, so a paused game (time
// scale 0) still gets its ad callbacks. Timers are checked in phase 1 of every frame (onInput)
// and every network callback is posted to the engine's main-thread queue, which is drained right
// after, so callbacks run on the main thread, before starts and updates, in posting order.
//
// A full-screen ad pauses the game as a phone does while another activity covers it: from the
// end of the frame in which the ad went up until it closes, the game's time scale is held at 0,
// so scaled time, waits, timed calls and physics stand still; when it closes the scale the game
// last asked for is restored (a scale the game set while the ad was up wins over the one it had
// before). The ad has been watched to the end after Config::adLengthSeconds; headless it then
// closes by itself, in a window the player closes it with close() (the overlay's close button).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/random.h"
#include "kits/adsim/ad_types.h"
#include "kits/adsim/config.h"

namespace engine {
class Engine;
}

namespace adsim {

namespace admob {
class RewardBasedVideoAd;
}
namespace orrin {
class OrrinNetwork;
}

class AdSimSystem : public engine::EngineSystem {
 public:
  AdSimSystem(Config config, bool headless);
  ~AdSimSystem() override;
  AdSimSystem(const AdSimSystem&) = delete;
  AdSimSystem& operator=(const AdSimSystem&) = delete;

  // The running engine's simulation, or null when none is installed.
  static AdSimSystem* find();

  const Config& config() const { return config_; }
  // Changes how later loads and shows behave (pending ones keep what they were given).
  void setConfig(Config config);

  // ---- for the renderer and the window's input ------------------------------------------------
  const OverlayState* overlay() const { return overlay_ ? &overlay_->state : nullptr; }
  bool fullScreenAdShowing() const { return overlay_.has_value(); }
  // Every banner view that exists, shown or not (see `visible`).
  const std::vector<BannerState>& banners() const { return banners_; }
  // Where a banner sits on a screen of this size; the first uses the engine's screen.
  ScreenRect rectOf(const BannerState& banner) const;
  static ScreenRect rectOf(const BannerState& banner, int screenWidth, int screenHeight);
  // The close button of the full-screen ad. A rewarded video closed before its end is not
  // rewarded. Nothing happens without an ad up.
  void close();
  // A tap on the full-screen ad (the networks report a click or leaving the application).
  void click();
  // The system takes the ad's screen away without a close (as when the OS destroys it).
  void destroyActivity();

  // ---- failure injection (tests) ------------------------------------------------------------
  void setFailure(Network network, FailureInjection failure);
  const FailureInjection& failure(Network network) const;

  // ---- counters (tests and the automation driver) -------------------------------------------
  int loadsRequested(Network network) const { return loads_[index(network)]; }
  int showsStarted(Network network) const { return shows_[index(network)]; }

  // ---- used by the simulated SDK classes -----------------------------------------------------
  double now() const;
  void post(std::function<void()> fn);
  // Runs `fn` after `delay` unscaled seconds (checked in phase 1 of each frame).
  void schedule(double delay, std::function<void()> fn);
  // Decides at once whether a load of `adId` fills, and after the latency posts `done` with the
  // error text (empty when it filled): "No fill", or the reason an empty id was refused. Throws
  // SdkError when a load failure is injected for the network.
  void requestFill(Network network, std::string_view adId,
                   std::function<void(const std::string& error)> done);
  // A full-screen ad about to go up. `keepAlive` keeps the ad's object alive while it is on
  // screen (the SDK holds a shown ad even when the game has let go of it).
  struct FullScreenAd {
    OverlayState state;
    std::shared_ptr<void> keepAlive;
    std::function<void()> onCompleted;             // watched to the end
    std::function<void(bool completed)> onClosed;  // closed (after onCompleted if it was)
    std::function<void()> onClicked;
    std::function<void()> onActivityDestroyed;  // gone without a close; null: counts as a close
  };
  // False when another full-screen ad is up (nothing is shown then).
  bool beginFullScreen(FullScreenAd ad);
  int addBanner(BannerState banner);
  void updateBanner(const BannerState& banner);
  void removeBanner(int handle);

  void recordAdmobInit(std::string appId) { admobAppId_ = std::move(appId); }
  const std::optional<std::string>& admobAppId() const { return admobAppId_; }
  // The one rewarded-video object of the application, made on first use.
  const std::shared_ptr<admob::RewardBasedVideoAd>& admobRewardedVideo();
  orrin::OrrinNetwork& orrin() { return *orrin_; }

  void onInput(engine::Engine& engine) override;
  // Gives the engine the strips the visible banners take (see engine::Engine::setBannerStrips).
  void updateBannerStrips(engine::Engine& engine) const;
  void onEndFrame(engine::Engine& engine) override;
  void onShutdown(engine::Engine& engine) override;

 private:
  struct Timer {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  struct Overlay {
    OverlayState state;
    FullScreenAd ad;
  };
  static std::size_t index(Network n) { return static_cast<std::size_t>(n); }
  double fillRateFor(std::string_view adId) const;
  void endOverlay(bool destroyed);

  Config config_;
  bool autoClose_;
  engine::RandomGenerator rng_;
  std::vector<Timer> timers_;
  std::vector<Timer> dueScratch_;
  std::uint64_t nextSeq_ = 0;
  std::optional<Overlay> overlay_;
  // Time-scale hold while a full-screen ad is up (see the top of this file).
  bool holding_ = false;
  float heldScale_ = 1.0f;
  std::vector<BannerState> banners_;
  int nextBanner_ = 0;
  std::array<FailureInjection, kNetworkCount> failures_{};
  std::array<int, kNetworkCount> loads_{};
  std::array<int, kNetworkCount> shows_{};
  std::optional<std::string> admobAppId_;
  std::shared_ptr<admob::RewardBasedVideoAd> admobRewarded_;
  std::unique_ptr<orrin::OrrinNetwork> orrin_;
};

// Adds the simulation to the engine (or gives an installed one this configuration).
// Out-of-range settings are clamped, with a warning.
AdSimSystem& installAdSim(engine::Engine& engine, Config config);

}  // namespace adsim
