#include "game/frontend/loading.h"

#include <charconv>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/frontend/scene_names.h"
#include "kits/tween/tween.h"

namespace game {

void Loading::methods(engine::MethodTable<Loading>& t) {
  t.add("_Loading", &Loading::_Loading);
}

void Loading::start() {
  engine::Time::setTimeScale(1.0f);
  async = engine::SceneManager::loadAsync(sceneToLoad);
  // Held back until the bar is full, so the loading screen stays up while it fills.
  if (engine::AsyncOperation* op = async.get()) op->allowSceneActivation = false;
  _Loading();
  if (sceneToLoad == kGamePlayScene)
    Velmora::Ads::withInstance([](Velmora::Ads& a) { a.Show_Admob_Native_Banner(); });
}

void Loading::_Loading() {
  const engine::AsyncOperation* op = async.get();
  // An unknown scene name has already been reported by the scene manager; there is nothing to wait
  // for, and the loading screen simply stays.
  if (!op) return;
  if (op->progress() < kLoadedProgress) {
    fillTo(op->progress(), kSampleTweenSeconds,
           [](Loading& self) { self.invoke("_Loading", kSamplePauseSeconds); });
  } else {
    fillTo(1.0f, timeToLoad, [](Loading& self) { self.activate(); });
  }
}

void Loading::fillTo(float target, float seconds, void (*then)(Loading&)) {
  engine::Ref<Loading> self(this);
  auto done = [self, then] {
    if (Loading* l = self.get()) then(*l);
  };
  if (engine::Image* bar = fillImag.get()) {
    tween::fillAmount(*bar, target, seconds).onComplete(done);
  } else {
    // Without a bar the loader keeps its timing, so the scene still follows.
    tween::value(0.0f, target, seconds, [](float) {}).onComplete(done);
  }
}

void Loading::activate() {
  if (engine::AsyncOperation* op = async.get()) op->allowSceneActivation = true;
  if (sceneToLoad == kGamePlayScene)
    Velmora::Ads::withInstance([](Velmora::Ads& a) { a.Hide_Admob_Native_Banner(); });
}

void Loading::update() {
  const engine::Image* bar = fillImag.get();
  amount = (bar ? bar->fillAmount() : 0.0f) * 100.0f;
  engine::Text* label = testText.get();
  if (!label) return;
  if (amount >= 99.0f) {
    label->setText("100%");
    return;
  }
  // Written into a local buffer: the label is set every frame and must not allocate.
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, static_cast<int>(amount));
  if (ec != std::errc{}) end = buf;
  *end++ = '%';
  label->setText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace game
