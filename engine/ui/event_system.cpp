/*
 * Each frame's pointer events are turned into handler calls on scene objects. onInput first brings
 * the layout up to date, then dispatch handles one event at a time: it finds the topmost target,
 * then updates the pointer's hover chain and its press, drag or release state. The hit list is
 * shared by all pointers and built lazily; steps that run handlers mark it dirty, because a
 * handler may move, hide or destroy objects, and the next raycast then walks the canvases again.
 * Handlers are looked up from the hit object towards the root, so a label inside a button still
 * reaches the button.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Set by the latest constructed EventSystem.
EventSystem* gActive = nullptr;

template <class H>
bool hasHandler(const GameObject& go) {
  for (const auto& c : go.components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first object at or above `go` with an active handler of kind H.
template <class H>
GameObject* findHandler(GameObject* go) {
  for (; go; go = go->parent())
    if (go->activeInHierarchy() && hasHandler<H>(*go)) return go;
  return nullptr;
}

// Calls `f` on every active handler of kind H on `go`. By index: a handler may add components.
template <class H, class F>
bool executeOn(GameObject* go, F&& f) {
  if (!go || !go->activeInHierarchy()) return false;
  bool any = false;
  const auto& comps = go->components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) {
      f(*h);
      any = true;
    }
  }
  return any;
}

// True when `o` is `leaf` itself or one of its ancestors.
bool inChain(const GameObject* o, const GameObject* leaf) {
  for (; leaf; leaf = leaf->parent())
    if (leaf == o) return true;
  return false;
}

bool inList(const GameObject* o, const std::vector<Ref<GameObject>>& list) {
  for (const Ref<GameObject>& r : list)
    if (r.get() == o) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::active() {
  return gActive;
}

EventSystem::EventSystem(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {
  targets_.reserve(256);
  canvases_.reserve(8);
  pointers_.reserve(11);
  gActive = this;
}

// Clears the pointer only if it is still this one: a newer system may have registered itself
// before the old one is destroyed.
EventSystem::~EventSystem() {
  if (gActive == this) gActive = nullptr;
}

// The list is only marked dirty here, so a frame without pointer events costs no tree walk.
void EventSystem::onInput(Engine& engine) {
  reapplyLayoutIfResized(engine);
  targetsDirty_ = true;
  for (const PointerEvent& ev : Input::pointerEvents()) dispatch(ev);
}

// The constructor is given the size but not the strips, which start at 0, so the first frame with
// a non-zero strip lays everything out again.
void EventSystem::reapplyLayoutIfResized(Engine& engine) {
  if (engine.screenWidth() == screenWidth_ && engine.screenHeight() == screenHeight_ &&
      engine.stripsTop() == stripsTop_ && engine.stripsBottom() == stripsBottom_)
    return;
  screenWidth_ = engine.screenWidth();
  screenHeight_ = engine.screenHeight();
  stripsTop_ = engine.stripsTop();
  stripsBottom_ = engine.stripsBottom();
  // Every tree, shown or hidden, so a panel opened later has the new layout too.
  for (GameObject* root : engine.roots()) RectTransform::applyTree(*root);
}

void EventSystem::rebuildTargets() {
  targetsDirty_ = false;
  targets_.clear();
  canvases_.clear();
  for (const Ref<Canvas>& ref : Canvas::enabledCanvases()) {
    Canvas* c = ref.get();
    // A nested canvas is reached through its parent's tree; listing it here as well would add its
    // elements twice.
    if (c && c->isActiveAndEnabled() && c->isRoot()) canvases_.push_back(c);
  }
  // Insertion sort: stable (equal orders keep their enabling order) and allocation-free.
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortOrder() > canvases_[j]->sortOrder(); --j)
      std::swap(canvases_[j - 1], canvases_[j]);

  // Parents are added before their children and siblings in order, so the last entry is the
  // topmost. An inactive object cuts off its whole subtree.
  struct Walk {
    std::vector<Target>& out;
    void visit(GameObject& go) {
      if (!go.activeInHierarchy()) return;
      for (const auto& c : go.components()) {
        auto* g = componentCast<Graphic>(c.get());
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget()) continue;
        if (const RectTransform* rt = go.getComponent<RectTransform>())
          out.push_back({&go, rt->screenRect()});
        // One target per object is enough: further Graphics on it would share the same rectangle.
        break;
      }
      for (GameObject* child : go.children()) visit(*child);
    }
  } walk{targets_};
  for (Canvas* c : canvases_) walk.visit(c->gameObject());
}

// Searches from the end, where the topmost target is.
GameObject* EventSystem::raycast(glm::vec2 point) {
  if (targetsDirty_) rebuildTargets();
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (it->rect.contains(point)) return it->object;
  return nullptr;
}

GameObject* EventSystem::hitTest(glm::vec2 point) {
  targetsDirty_ = true;  // called between passes: the scene may have changed since
  return raycast(point);
}

// Follows the same preference as press(): a pointer-down handler anywhere up the chain wins over a
// nearer click handler. With a click handler on the hit and a pointer-down handler on its parent,
// the parent is returned.
GameObject* EventSystem::elementAt(glm::vec2 point) {
  GameObject* hit = hitTest(point);
  if (GameObject* down = findHandler<IPointerDownHandler>(hit)) return down;
  return findHandler<IPointerClickHandler>(hit);
}

const EventSystem::Pointer* EventSystem::findPointer(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

// Also null once a drag on another object has taken over the press, while pressBeganOnElement
// stays true until the release.
GameObject* EventSystem::pressTarget(int pointerId) const {
  const Pointer* p = findPointer(pointerId);
  return p && p->down ? p->press.get() : nullptr;
}

bool EventSystem::pressBeganOnElement(int pointerId) const {
  const Pointer* p = findPointer(pointerId);
  return p && p->down && p->pressedOnElement;
}

bool EventSystem::lastPressBeganOnElement(int pointerId) const {
  const Pointer* p = findPointer(pointerId);
  return p && p->lastPressOnElement;
}

// The returned reference holds only until another slot is added, since the vector may then move
// its elements. Reusing a slot resets it, which also forgets the old finger's last press.
EventSystem::Pointer& EventSystem::pointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  // A finger id seen before keeps its slot; a new one takes the slot of a lifted finger.
  for (Pointer& p : pointers_)
    if (p.id != kMousePointerId && !p.down && p.hoverChain.empty()) {
      p = Pointer{};
      p.id = id;
      return p;
    }
  Pointer& p = pointers_.emplace_back();
  p.id = id;
  p.hoverChain.reserve(16);
  return p;
}

PointerEventData EventSystem::eventData(const Pointer& p, glm::vec2 delta) const {
  return PointerEventData{p.id, p.position, delta, p.pressPosition, p.dragging};
}

void EventSystem::dispatch(const PointerEvent& ev) {
  Pointer& p = pointer(ev.pointerId);
  // Taken before the position is overwritten; a pointer that is not down reports no movement.
  const glm::vec2 delta = p.down ? ev.position - p.position : glm::vec2(0.0f);
  p.position = ev.position;
  GameObject* hit = raycast(ev.position);
  switch (ev.action) {
    case PointerAction::Down:
      // Hover goes first, so an element gets enter before pointer-down. On Up the order is
      // reversed: pointer-up and click come before a lifted finger's exit.
      setHovered(p, hit);
      if (!p.down) press(p, hit);
      break;
    case PointerAction::Move:
      setHovered(p, hit);
      move(p, delta);
      break;
    case PointerAction::Up:
      if (p.down) release(p, hit, delta);
      // A lifted finger is over nothing; the mouse stays where it is.
      setHovered(p, p.id == kMousePointerId ? hit : nullptr);
      break;
  }
}

void EventSystem::setHovered(Pointer& p, GameObject* hit) {
  GameObject* old = p.hoverChain.empty() ? nullptr : p.hoverChain.front().get();
  // A null `old` with a non-empty chain means the innermost object is gone. Its surviving
  // ancestors must still get their exit, so that case goes on even when nothing is hit now.
  if (old == hit && (hit || p.hoverChain.empty())) return;
  const PointerEventData d = eventData(p, {0.0f, 0.0f});
  // Only the difference between the chains is notified: moving between two children of one panel
  // exits the first and enters the second, and the panel hears nothing. The old chain is needed by
  // both loops, so it is replaced last.
  for (const Ref<GameObject>& r : p.hoverChain) {
    GameObject* o = r.get();
    if (o && !inChain(o, hit)) {
      executeOn<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.onPointerExit(d); });
      targetsDirty_ = true;
    }
  }
  for (GameObject* o = hit; o; o = o->parent())
    if (!inList(o, p.hoverChain)) {
      executeOn<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.onPointerEnter(d); });
      targetsDirty_ = true;
    }
  p.hoverChain.clear();
  for (GameObject* o = hit; o; o = o->parent()) p.hoverChain.emplace_back(o);
}

void EventSystem::press(Pointer& p, GameObject* hit) {
  p.down = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.pressedOnElement = hit != nullptr;
  p.lastPressOnElement = p.pressedOnElement;
  p.pressPosition = p.position;
  const PointerEventData d = eventData(p, {0.0f, 0.0f});
  GameObject* target = findHandler<IPointerDownHandler>(hit);
  if (target) {
    executeOn<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.onPointerDown(d); });
    targetsDirty_ = true;
  } else {
    // No pointer-down handler up the chain: remember who would get the click, so that release()
    // can compare.
    target = findHandler<IPointerClickHandler>(hit);
  }
  p.press = Ref<GameObject>(target);
  p.drag = Ref<GameObject>(findHandler<IDragHandler>(hit));
}

void EventSystem::move(Pointer& p, glm::vec2 delta) {
  if (!p.down) return;
  GameObject* dragObject = p.drag.get();
  if (!dragObject) return;
  if (!p.dragging) {
    bool threshold = false;
    executeOn<IDragHandler>(
        dragObject, [&](IDragHandler& h) { threshold = threshold || h.useDragThreshold(); });
    // Squared lengths avoid a root. With a threshold of 10, a move of (6, 7) gives 85 < 100 and
    // waits; (6, 8) gives 100 and starts the drag.
    const glm::vec2 moved = p.position - p.pressPosition;
    if (threshold && glm::dot(moved, moved) < dragThreshold_ * dragThreshold_) return;
    // Set before the event data is built, so that onBeginDrag already sees the pointer as
    // dragging.
    p.dragging = true;
    const PointerEventData d = eventData(p, delta);
    executeOn<IBeginDragHandler>(dragObject, [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
  }
  const PointerEventData d = eventData(p, delta);
  // Another object took the drag: the press is over for the one that got pointer-down.
  if (GameObject* pressed = p.press.get(); pressed && pressed != dragObject) {
    executeOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
    p.eligibleForClick = false;
    p.press.reset();
  }
  // Read from the handle again, because the handlers called above may have destroyed the object;
  // executeOn accepts null.
  executeOn<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.onDrag(d); });
  targetsDirty_ = true;
}

void EventSystem::release(Pointer& p, GameObject* hit, glm::vec2 delta) {
  // Built while the drag flag is still set, so that handlers can tell a release that ends a drag
  // from a plain one.
  const PointerEventData d = eventData(p, delta);
  GameObject* pressed = p.press.get();
  GameObject* clickTarget = findHandler<IPointerClickHandler>(hit);
  executeOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
  // A click needs press and release to resolve to the same object. If one object is both pressed
  // and dragged it stays eligible, so a release over it still clicks after a drag.
  if (pressed && pressed == clickTarget && p.eligibleForClick)
    executeOn<IPointerClickHandler>(clickTarget,
                                    [&](IPointerClickHandler& h) { h.onPointerClick(d); });
  if (p.dragging)
    executeOn<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.onEndDrag(d); });
  p.down = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.pressedOnElement = false;
  p.press.reset();
  p.drag.reset();
  targetsDirty_ = true;
}

// A repeated call returns the existing system, with its drag threshold and pointer state kept.
EventSystem& installUi(Engine& engine) {
  installInput(engine);
  if (EventSystem* s = engine.system<EventSystem>()) return *s;
  return engine.addSystem(
      std::make_unique<EventSystem>(engine.screenWidth(), engine.screenHeight()));
}

}  // namespace engine
