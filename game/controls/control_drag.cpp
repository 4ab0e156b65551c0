#include "game/controls/control_drag.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/layout_editor.h"

namespace game {

void ControlDrag::SetKey() {
  restore();
}

void ControlDrag::onDrag(const engine::PointerEventData&) {
  dragging_ = true;
  glm::vec2 pointer = engine::Input::mousePosition();
  // A mouse held down is reported past the window's edge too; a preview stored out there could
  // never be grabbed again, and nothing resets the layout. So the pivot stays on the screen.
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
  if (screen.x > 0.0f && screen.y > 0.0f) pointer = glm::clamp(pointer, glm::vec2(0.0f), screen);
  transform().setPosition({pointer.x, pointer.y, 0.0f});

  engine::GameObject* stored = object_.get();
  if (!stored) {
    // A flag without its coordinates would send the real control to the bottom-left corner for
    // good (nothing clears a flag), so a preview without an object stores nothing at all.
    if (!warnedNoObject_)
      engine::Log::warning("CONTROLS: [" + std::string(typeName()) +
                           "] no object to store; drag not saved");
    warnedNoObject_ = true;
    return;
  }
  store(*stored);
}

void ControlDrag::store(engine::GameObject& stored) {
  engine::Prefs::set(keys().flag, kCustomizedFlag);
  const glm::vec3 p = stored.transform().position();
  ButtonPosition = {p.x, p.y, p.z};
  engine::Prefs::set(keys().x, ButtonPosition[0]);
  engine::Prefs::set(keys().y, ButtonPosition[1]);
  engine::Prefs::set(keys().z, ButtonPosition[2]);
}

void ControlDrag::onEndDrag(const engine::PointerEventData&) {
  dragging_ = false;
  engine::GameObject* stored = object_.get();
  auto* rect = getComponent<engine::RectTransform>();
  engine::GameObject* panel = gameObject().parent();
  if (!stored || !rect || !panel) return;
  std::vector<engine::Rect> others;
  for (engine::GameObject* sibling : panel->children()) {
    if (sibling == &gameObject() || !sibling->activeInHierarchy()) continue;
    if (!sibling->getComponent<ControlDrag>()) continue;
    if (auto* r = sibling->getComponent<engine::RectTransform>()) others.push_back(r->screenRect());
  }
  const engine::Rect mine = rect->screenRect();
  const glm::vec2 to = freePlace(mine, others, layoutSafeArea());
  if (to != mine.min) {
    const glm::vec3 p = transform().position();
    transform().setPosition({p.x + (to.x - mine.min.x), p.y + (to.y - mine.min.y), p.z});
  }
  // What the player let go of is what is stored, so the layout holds no place that would only
  // be shown moved.
  const glm::vec3 p = stored->transform().position();
  if (engine::Prefs::get(keys().flag) != kCustomizedFlag || engine::Prefs::get(keys().x) != p.x ||
      engine::Prefs::get(keys().y) != p.y || engine::Prefs::get(keys().z) != p.z)
    store(*stored);
}

void ControlDrag::onDisable() {
  // A drag cut short by the panel closing ends here.
  dragging_ = false;
}

}  // namespace game
