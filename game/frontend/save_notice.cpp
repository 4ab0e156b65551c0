#include "game/frontend/save_notice.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

namespace {

using Strip = engine::Engine::ScreenStrip;

// Puts `g` in the notice's strip: just outside the edge of the area the screens lay out in (which
// the strip has already been taken from), across the screen's width less `inset` each side.
void placeInStrip(engine::GameObject* g, bool top, float inset) {
  if (!g) return;
  auto* rt = g->getComponent<engine::RectTransform>();
  if (!rt) return;
  const float edge = top ? 1.0f : 0.0f;
  rt->set({0.0f, edge}, {1.0f, edge}, {0.5f, 1.0f - edge}, {0.0f, 0.0f},
          {-2.0f * inset, static_cast<float>(SaveNotice::kStripHeight)});
}

}  // namespace

void SaveNotice::placeStrip(bool show) {
  engine::Engine* e = engine::Engine::currentOrNull();
  if (!e) return;
  // The bottom edge, unless a banner takes the bottom and leaves the top; with a banner on both
  // edges the notice stacks beside the bottom one.
  const bool top = show && e->bannerBottom() > 0 && e->bannerTop() == 0;
  if (show == stripTaken_ && top == onTop_) return;
  onTop_ = top;
  stripTaken_ = show;
  const int h = show ? kStripHeight : 0;
  e->setStrips(Strip::Notice, top ? h : 0, top ? 0 : h);
  placeInStrip(Backing.get(), top, 0.0f);
  placeInStrip(Banner.get(), top, 16.0f);
  for (engine::GameObject* root : e->roots()) engine::RectTransform::applyTree(*root);
}

void SaveNotice::update() {
  using Problem = engine::PreferenceStore::Problem;
  const Problem p = engine::Prefs::takeProblemToTell();
  engine::GameObject* banner = Banner.get();
  engine::GameObject* backing = Backing.get();
  if (p != Problem::None) {
    if (engine::Text* t = Message.get())
      t->setText(p == Problem::NotRead ? kCannotRead : kCannotSave);
    if (banner) banner->setActive(true);
    if (backing) backing->setActive(true);
    left_ = kShowSeconds;
    placeStrip(true);
    return;
  }
  if (left_ <= 0.0f) return;
  placeStrip(true);  // a banner that came or went since may move the notice to the other edge
  // Unscaled, so a paused game still takes the message away.
  left_ -= engine::Time::unscaledDeltaTime();
  if (left_ > 0.0f) return;
  if (banner) banner->setActive(false);
  if (backing) backing->setActive(false);
  placeStrip(false);
}

// Leaving the screen (or the scene) gives the strip back: the next screen lays out on all of it
// (the event system lays the screens out again when the strips change). The objects are left
// alone here, since they may be going with this one; coming back hides them.
void SaveNotice::onDisable() {
  left_ = 0.0f;
  if (!stripTaken_) return;
  stripTaken_ = false;
  if (engine::Engine* e = engine::Engine::currentOrNull()) e->setStrips(Strip::Notice, 0, 0);
}

void SaveNotice::onEnable() {
  if (left_ > 0.0f) return;
  if (engine::GameObject* banner = Banner.get()) banner->setActive(false);
  if (engine::GameObject* backing = Backing.get()) backing->setActive(false);
}

}  // namespace game
