/*
 * Lays out the loading screen from back to front on one canvas, then creates a separate object
 * whose Loading component drives it. That component is handed pointers to the bar image and the
 * percentage text, so both have to be built before it.
 */
#include "content/loading_scene.h"

#include "content/frontend_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/frontend/loading.h"
#include "game/progress/preferences.h"

namespace content {

using engine::GameObject;
using namespace engine::ui::layout;
using namespace content::frontend;

void buildLoadingScene() {
  GameObject& root = canvas("LoadingCanvas");
  backdrop(root, "Background");
  heading(root, "Title", Anchor::Center, {0, 120}, {900, 90}, "LOADING MISSION", kTitleFontSize);
  const std::string level = "Level " + std::to_string(game::Preferences::Instance().Level());
  label(root, "LevelName", Anchor::Center, {0, 40}, {600, 48}, level, 34);

  GameObject& track = image(root, "BarTrack", Anchor::Center, {0, -60}, {840, 40}, kBandColour);
  // The size of a stretched child is relative to its parent: -8 each way leaves a 4-unit rim of
  // the track showing all round.
  GameObject& fill = image(track, "fillImag", Anchor::Stretch, {0, 0}, {-8, -8}, kAccentColour);
  auto& bar = *fill.getComponent<engine::Image>();
  bar.setFillMethod(engine::FillMethod::Horizontal);
  bar.setFillOrigin(engine::FillOrigin::Left);
  // Starts empty to agree with the "0%" label below.
  bar.setFillAmount(0.0f);
  GameObject& percent = label(root, "testText", Anchor::Center, {0, -120}, {300, 48}, "0%", 34);

  label(root, "Tip", Anchor::Bottom, {0, 60}, {1100, 40},
        "Tip: crouch behind cover to reload safely.", kSmallFontSize);

  auto& loader = GameObject::create("Loading").addComponent<game::Loading>();
  loader.fillImag = &bar;
  loader.testText = percent.getComponent<engine::Text>();
  loader.timeToLoad = kLoadingBarFillSeconds;
}

}  // namespace content
