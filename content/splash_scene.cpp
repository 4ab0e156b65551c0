/*
 * Lays out the title screen from UI helpers, then creates the two objects that do more than show
 * something: the ad manager's and the one carrying game::SplashScene.
 */
#include "content/splash_scene.h"

#include "content/ads_object.h"
#include "content/frontend_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/frontend/splash_scene.h"

namespace content {

using engine::GameObject;
using namespace engine::ui::layout;
using namespace content::frontend;

void buildSplashScene() {
  GameObject& root = canvas("SplashCanvas");
  backdrop(root, "Background");
  spanX(image(root, "Band", Anchor::Center, {0, 40}, {1280, 220}, kBandColour), 0.0f, 1.0f);
  heading(root, "Title", Anchor::Center, {0, 70}, {1000, 110}, "VELMORA STRIKE", 88);
  label(root, "Tagline", Anchor::Center, {0, -10}, {900, 44}, "Frontline missions, one tap away",
        kLabelFontSize);
  // The reference is kept because the text colour is set separately, on the Text component of the
  // label.
  GameObject& loading =
      label(root, "Loading", Anchor::Bottom, {0, 20}, {600, 40}, "Loading...", kSmallFontSize);
  loading.getComponent<engine::Text>()->setColor({0.7f, 0.74f, 0.8f, 1.0f});

  // The ad manager's object: created here, it lives for the whole run.
  createAdsObject();
  // Added last, when everything on the screen already exists.
  GameObject::create("SplashScene").addComponent<game::SplashScene>();
}

}  // namespace content
