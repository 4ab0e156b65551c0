// Drawing the simulated ads and routing taps on the full-screen one.
#include "app/window_ads.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/ui_painter.h"
#include "kits/adsim/ad_sim_system.h"

namespace app {

namespace {

using engine::Rect;

// One colour per simulated network, so a screenshot tells them apart.
glm::vec4 networkColour(adsim::Network n) {
  switch (n) {
    case adsim::Network::AdMob:
      return {0.20f, 0.45f, 0.85f, 1.0f};
    case adsim::Network::AudienceNetwork:
      return {0.25f, 0.35f, 0.65f, 1.0f};
    case adsim::Network::Orrin:
      return {0.12f, 0.60f, 0.55f, 1.0f};
  }
  // Reached only by a value outside the listed networks, which gets a neutral grey.
  return {0.5f, 0.5f, 0.5f, 1.0f};
}

const char* formatName(adsim::AdFormat f) {
  switch (f) {
    case adsim::AdFormat::Banner:
      return "Banner";
    case adsim::AdFormat::Interstitial:
      return "Interstitial";
    case adsim::AdFormat::RewardedVideo:
      return "Rewarded video";
  }
  return "";
}

}  // namespace

// The button ends 24 units short of the screen's largest x and y: on a 1280 by 720 UI it spans
// 1184 to 1256 and 624 to 696. Both draw and consume ask here, so the button seen and the area
// tapped agree while they pass the same size.
Rect WindowAds::closeButton(glm::vec2 screen) {
  return Rect{{screen.x - 96.0f, screen.y - 96.0f}, {72.0f, 72.0f}};
}

void WindowAds::draw(engine::UiPainter& p) {
  const adsim::AdSimSystem* ads = adsim::AdSimSystem::find();
  if (!ads) return;
  const glm::vec2 screen = p.uiSize();
  const auto w = static_cast<int>(screen.x);
  const auto h = static_cast<int>(screen.y);
  for (const adsim::BannerState& b : ads->banners()) {
    if (!b.visible) continue;
    const adsim::ScreenRect sr = adsim::AdSimSystem::rectOf(b, w, h);
    const Rect r{{static_cast<float>(sr.x), static_cast<float>(sr.y)},
                 {static_cast<float>(sr.width), static_cast<float>(sr.height)}};
    p.rect(r, {0.96f, 0.96f, 0.97f, 1.0f});
    p.rect(Rect{r.min, {r.size.x, 3.0f}}, networkColour(b.network));
    // The label is 36% of the banner's height within 12 to 26: a height of 50 gives 18, and 100
    // would give 36 but is held at 26.
    const float size = std::clamp(r.size.y * 0.36f, 12.0f, 26.0f);
    p.text("Test ad \xC2\xB7 " + std::string(adsim::tagOf(b.network)), r, size,
           {0.2f, 0.22f, 0.26f, 1.0f}, engine::TextAlignment::Center, false);
  }
  const adsim::OverlayState* o = ads->overlay();
  if (!o) return;
  const glm::vec4 colour = networkColour(o->network);
  // Painted after the banners, so the nearly opaque backdrop covers them as well as the game.
  p.rect(Rect{{0, 0}, screen}, {0.03f, 0.04f, 0.06f, 0.97f});
  // Rect takes a corner and a size, so half of 720 by 400 is taken off the centre: on a 1280 by
  // 720 UI the corner is (280, 160).
  const Rect card{screen * 0.5f - glm::vec2(360, 200), {720, 400}};
  p.rect(card, colour, 18.0f);
  p.text(formatName(o->format), Rect{{card.min.x, card.max().y - 110}, {card.size.x, 80}}, 48,
         {1, 1, 1, 1});
  p.text("Test ad from " + std::string(adsim::tagOf(o->network)),
         Rect{{card.min.x, card.min.y + 170}, {card.size.x, 60}}, 30, {1, 1, 1, 0.9f});
  if (!o->adId.empty())
    p.text(o->adId, Rect{{card.min.x, card.min.y + 120}, {card.size.x, 40}}, 20, {1, 1, 1, 0.7f});
  // How much of the ad has been watched.
  const engine::Engine* e = engine::Engine::currentOrNull();
  // With no current engine the ad's own start time stands in, so an unfinished ad shows an empty
  // bar.
  const double now = e ? ads->now() : o->shownAt;
  // A length of zero or less counts as fully watched, which also keeps it out of the division.
  // Otherwise 5 seconds into a 20 second ad gives 0.25, filling 150 of the bar's 600 units.
  const float watched =
      o->completed || o->length <= 0.0
          ? 1.0f
          : static_cast<float>(std::clamp((now - o->shownAt) / o->length, 0.0, 1.0));
  const Rect bar{{card.min.x + 60, card.min.y + 50}, {card.size.x - 120, 14}};
  p.rect(bar, {0, 0, 0, 0.35f}, 7);
  p.rect(Rect{bar.min, {bar.size.x * watched, bar.size.y}}, {1, 1, 1, 0.95f}, 7);
  const Rect close = closeButton(screen);
  p.rect(close, {1, 1, 1, 0.92f}, 36);
  p.text("\xC3\x97", close, 48, {0.1f, 0.1f, 0.12f, 1}, engine::TextAlignment::Center, false);
}

bool WindowAds::consume(glm::vec2 point, engine::PointerAction action) {
  adsim::AdSimSystem* ads = adsim::AdSimSystem::find();
  if (!ads || !ads->fullScreenAdShowing()) return false;
  const engine::Engine* e = engine::Engine::currentOrNull();
  // Only the release is tested, so a press or a move over the button closes nothing.
  if (action == engine::PointerAction::Up && e &&
      closeButton({e->screenWidth(), e->screenHeight()}).contains(point))
    ads->close();
  // Also true for the release that has just closed the ad, so it does not reach the game
  // underneath.
  return true;
}

}  // namespace app
