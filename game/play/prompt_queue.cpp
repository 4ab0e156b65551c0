/*
 * Carries a stage that only moves forward through the late updates, each of which ends in
 * showLayers, where every existing holder is set again from its children's flags.
 */
#include "game/play/prompt_queue.h"

#include "game/play/textoffscript.h"

namespace game {

bool PromptQueue::briefingOpen() const {
  const engine::GameObject* b = briefing.get();
  return b && b->activeSelf();
}

void PromptQueue::showLayers(bool any) {
  bool shown = false;
  for (const engine::Ref<engine::GameObject>& ref : layers) {
    engine::GameObject* layer = ref.get();
    if (!layer) continue;
    bool wants = false;
    // activeSelf is the child's own flag, so a holder the queue has hidden can still ask: if
    // layers two and three both want to show, only two does.
    for (const engine::GameObject* child : layer->children()) wants = wants || child->activeSelf();
    const bool show = any && !shown && wants;
    layer->setActive(show);
    shown = shown || show;
  }
}

void PromptQueue::lateUpdate() {
  if (stage_ == Stage::Briefing) {
    if (briefingOpen()) return showLayers(false);
    stage_ = Stage::Banner;
    if (engine::GameObject* b = banner.get()) b->setActive(true);
    if (textoffscript* hide = bannerHide.get()) hide->setEnabled(true);
  }
  if (stage_ == Stage::Banner) {
    // A missing banner counts as gone, so Prompts follows in the same frame.
    const engine::GameObject* b = banner.get();
    if (b && b->activeSelf()) return showLayers(false);
    stage_ = Stage::Prompts;
  }
  showLayers(!briefingOpen());
}

}  // namespace game
