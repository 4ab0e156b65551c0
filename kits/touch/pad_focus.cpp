#include "kits/touch/pad_focus.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace touch {
namespace {

using engine::GameObject;
using engine::Input;
using engine::PadAxis;
using engine::PadButton;

constexpr int kRimSortOrder = 30000;  // above every scene's canvases

struct DPad {
  PadButton button;
  glm::vec2 dir;
};
constexpr std::array<DPad, 4> kDPad{{{PadButton::DPadUp, {0.0f, 1.0f}},
                                     {PadButton::DPadDown, {0.0f, -1.0f}},
                                     {PadButton::DPadLeft, {-1.0f, 0.0f}},
                                     {PadButton::DPadRight, {1.0f, 0.0f}}}};

glm::vec2 centre(const GameObject& o) {
  const auto* rect = o.getComponent<engine::RectTransform>();
  return rect ? rect->screenRect().center() : glm::vec2(0.0f);
}

// The steppers enabled now, with the objects they sit on (a settings panel's handful).
struct Listed {
  PadStepper* stepper;
  const GameObject* object;
};
std::vector<Listed>& listedSteppers() {
  static std::vector<Listed> listed;
  return listed;
}

// Active, interactable buttons below `o`, in draw order; no hit test yet (that is the costly part).
void collect(GameObject& o, std::vector<GameObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (const auto* b = o.getComponent<engine::Button>(); b && b->enabled() && b->interactable())
    out.push_back(&o);
  else if (!listedSteppers().empty() && PadFocus::stepper(o))
    out.push_back(&o);
  for (GameObject* child : o.children()) collect(*child, out);
}

// A tap at the button's centre reaches it: on the screen, not covered by a panel.
bool reachable(GameObject& button) {
  engine::EventSystem* events = engine::EventSystem::active();
  const glm::vec2 c = centre(button);
  return events && c.x >= 0.0f && c.y >= 0.0f &&
         c.x < static_cast<float>(engine::Screen::width()) &&
         c.y < static_cast<float>(engine::Screen::height()) && events->elementAt(c) == &button;
}

bool sameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// A button that leaves the screen or panel it is on: its caption reads BACK or CLOSE.
bool isBack(const GameObject& button) {
  const auto* text = button.getComponentInChildren<engine::Text>();
  return text && (sameWord(text->text(), "back") || sameWord(text->text(), "close"));
}

// The focus's starting place: the top-most button (then the left-most) that does not leave the
// screen, so a menu opens on its first choice rather than on BACK.
GameObject* first(const std::vector<GameObject*>& candidates) {
  GameObject* best = nullptr;
  for (GameObject* c : candidates) {
    if (!best) {
      best = c;
      continue;
    }
    const bool backNow = isBack(*c), backBest = isBack(*best);
    if (backNow != backBest) {
      if (backBest) best = c;
      continue;
    }
    const glm::vec2 a = centre(*c), b = centre(*best);
    if (a.y > b.y + 1.0f || (std::abs(a.y - b.y) <= 1.0f && a.x < b.x)) best = c;
  }
  return best;
}

// The stick's direction along its stronger axis once it leans past the mark, else zero.
glm::vec2 stickDirection() {
  const glm::vec2 v{Input::getPadAxis(PadAxis::LeftX), Input::getPadAxis(PadAxis::LeftY)};
  if (std::max(std::abs(v.x), std::abs(v.y)) < PadFocus::kStickMove) return glm::vec2(0.0f);
  if (std::abs(v.x) >= std::abs(v.y)) return {v.x > 0.0f ? 1.0f : -1.0f, 0.0f};
  return {0.0f, v.y > 0.0f ? 1.0f : -1.0f};
}

// On a panel: some object above the button catches taps itself (a backdrop), as the panels that
// come up over the play do (the briefing); the in-play HUD's own buttons sit on bare groups.
bool onPanel(const GameObject& button) {
  for (const GameObject* o = button.parent(); o; o = o->parent()) {
    const auto* image = o->getComponent<engine::Image>();
    if (image && image->enabled() && image->raycastTarget()) return true;
  }
  return false;
}

bool sticksMoving() {
  constexpr float kRest = 0.3f;
  for (PadAxis a : {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY})
    if (std::abs(Input::getPadAxis(a)) > kRest) return true;
  return false;
}

// The side the pad holds a stepper to: the d-pad's left or right, or (in menus) the left stick
// leaning mostly sideways past the mark; 0 for neither.
int heldSide(bool stick) {
  int side = 0;
  if (Input::getPadButton(PadButton::DPadLeft)) --side;
  if (Input::getPadButton(PadButton::DPadRight)) ++side;
  if (side == 0 && stick) {
    const float x = Input::getPadAxis(PadAxis::LeftX), y = Input::getPadAxis(PadAxis::LeftY);
    if (std::abs(x) >= PadFocus::kStickMove && std::abs(x) >= std::abs(y)) side = x > 0.0f ? 1 : -1;
  }
  return side;
}

}  // namespace

PadStepper::~PadStepper() {
  unlistStepper();
}

void PadStepper::listStepper(const GameObject& on) {
  unlistStepper();
  listedSteppers().push_back({this, &on});
}

void PadStepper::unlistStepper() {
  std::erase_if(listedSteppers(), [this](const Listed& l) { return l.stepper == this; });
}

PadStepper* PadFocus::stepper(const GameObject& o) {
  for (const Listed& l : listedSteppers())
    if (l.object == &o) return l.stepper;
  return nullptr;
}

GameObject* PadFocus::focused() const {
  return focus_.get();
}

GameObject* PadFocus::rim() const {
  return rim_.get();
}

void PadFocus::buttons(std::vector<GameObject*>& out) {
  out.clear();
  for (const engine::Ref<engine::Canvas>& ref : engine::Canvas::enabledCanvases()) {
    engine::Canvas* canvas = ref.get();
    if (!canvas || !canvas->isRoot() || canvas->sortOrder() == kRimSortOrder) continue;
    collect(canvas->gameObject(), out);
  }
}

void PadFocus::focusable(std::vector<GameObject*>& out) {
  buttons(out);
  std::erase_if(out, [](GameObject* b) { return !reachable(*b); });
}

GameObject* PadFocus::nearest(const std::vector<GameObject*>& candidates, GameObject& from,
                              glm::vec2 dir) {
  const glm::vec2 origin = centre(from);
  GameObject* best = nullptr;
  float bestScore = 0.0f;
  for (GameObject* c : candidates) {
    if (c == &from) continue;
    const glm::vec2 d = centre(*c) - origin;
    const float along = glm::dot(d, dir);
    if (along <= 1.0f) continue;
    // Straight ahead wins over nearer but far off to the side.
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    const float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

void PadFocus::update(engine::Engine&, bool inPlay) {
  engine::InputSystem* input = engine::InputSystem::active();
  if (!input || !Input::padConnected()) {
    focus_ = {};
    shownInPlay_ = false;
    drawRim(nullptr);
    return;
  }

  glm::vec2 move{0.0f};
  for (const DPad& d : kDPad)
    if (Input::getPadButtonDown(d.button)) move = d.dir;
  // Kept between frames, so a pad in use allocates nothing from one frame to the next. Hit tests
  // are the costly part (each one has the event system gather its targets again), so a steady
  // frame makes none: reach is tested again when the buttons change, when the pad acts, and a few
  // times a second besides (a panel without buttons of its own that comes up over the focus).
  std::vector<GameObject*>& candidates = candidates_;
  buttons(candidates);
  const float now = engine::Time::unscaledTime();
  const bool pressed =
      Input::getPadButtonDown(PadButton::A) || Input::getPadButtonDown(PadButton::B);
  const bool retest =
      candidates != lastButtons_ || now >= nextReachTest_ || move != glm::vec2(0.0f) || pressed;
  lastButtons_ = candidates;
  if (retest) nextReachTest_ = now + kReachSeconds;
  // A panel up over the play (the briefing) takes the focus at once, as a menu does, and keeps it
  // to its own buttons; the stick goes on walking.
  if (!inPlay) panelUp_ = false;
  if (inPlay) {
    std::erase_if(candidates, [](GameObject* c) { return !onPanel(*c); });
    if (candidates.empty())
      panelUp_ = false;
    else if (retest)
      panelUp_ = std::any_of(candidates.begin(), candidates.end(),
                             [](GameObject* c) { return reachable(*c); });
    if (!panelUp_) buttons(candidates);
  }
  const bool panelUp = panelUp_;
  if (!inPlay) {
    // The stick moves once as it leans over, then again every repeat while it is held.
    const glm::vec2 stick = stickDirection();
    if (stick != glm::vec2(0.0f) && (stick != stickDir_ || now >= repeatAt_)) {
      move = stick;
      repeatAt_ = now + kRepeatSeconds;
    }
    stickDir_ = stick;
    shownInPlay_ = false;
  } else {
    stickDir_ = glm::vec2(0.0f);
    if (move != glm::vec2(0.0f)) shownInPlay_ = true;
    if (sticksMoving()) shownInPlay_ = false;
  }
  const bool shown = !inPlay || panelUp || shownInPlay_;
  if (!shown) candidates.clear();
  GameObject* current = focus_.get();
  if (current && (std::find(candidates.begin(), candidates.end(), current) == candidates.end() ||
                  (retest && !reachable(*current))))
    current = nullptr;
  const bool backPressed = (!inPlay || panelUp) && Input::getPadButtonDown(PadButton::B);
  if (!current || move != glm::vec2(0.0f) || backPressed)
    std::erase_if(candidates, [](GameObject* c) { return !reachable(*c); });
  if (!current) {
    // A fresh focus starts on the first button; the press that called it up does not move it.
    current = first(candidates);
    move = glm::vec2(0.0f);
  }
  // A stepper under the focus takes left and right: a press steps it once, holding repeats. A
  // fresh press at the end it is held against moves the focus on that way instead, so the
  // controls beside a slider stay in reach.
  const int side = shown ? heldSide(!inPlay) : 0;
  if (PadStepper* steps = current ? stepper(*current) : nullptr) {
    if (move.x != 0.0f) move = glm::vec2(0.0f);
    if (side != 0 && side != stepDir_) {
      stepAt_ = now + kStepDelay;
      if (!steps->padStep(side)) move = {static_cast<float>(side), 0.0f};
    } else if (side != 0 && now >= stepAt_) {
      stepAt_ = now + kStepSeconds;
      steps->padStep(side);
    }
  }
  stepDir_ = side;
  if (current && move != glm::vec2(0.0f))
    if (GameObject* next = nearest(candidates, *current, move)) current = next;
  // Each move is logged (at debug level: the log file and the automation see it), so a script can
  // tell where the focus is before pressing.
  if (current && current != focus_.get()) engine::Log::debug("PAD: [focus] " + current->name());
  focus_ = engine::Ref<GameObject>(current);
  drawRim(current);
  if (!shown) return;

  if (current && !stepper(*current) && Input::getPadButtonDown(PadButton::A)) {
    input->takePadButton(PadButton::A);
    tap(*current);
  }
  if (backPressed) {
    for (GameObject* c : candidates)
      if (isBack(*c)) {
        input->takePadButton(PadButton::B);
        tap(*c);
        break;
      }
  }
}

void PadFocus::tap(GameObject& button) {
  // Down and up in one frame: the event system sees a click on the button, as from a finger.
  engine::InputSystem* input = engine::InputSystem::active();
  const glm::vec2 c = centre(button);
  input->queueTouch(kFingerId, engine::PointerAction::Down, c.x, c.y);
  input->queueTouch(kFingerId, engine::PointerAction::Up, c.x, c.y);
}

void PadFocus::drawRim(GameObject* target) {
  GameObject* rim = rim_.get();
  if (!target) {
    if (rim) rim->setActive(false);
    return;
  }
  if (!rim) {
    // Made on first use and again after a scene change has taken it away with the scene.
    rim = &engine::ui::layout::canvas("PadFocus", kRimSortOrder);
    for (int i = 0; i < 4; ++i)
      engine::ui::layout::image(*rim, "Edge", engine::ui::layout::Anchor::BottomLeft, {0, 0},
                                {kRimWidth, kRimWidth}, kRimColour)
          .getComponent<engine::Image>()
          ->setRaycastTarget(false);
    rim_ = engine::Ref<GameObject>(rim);
    rimAround_ = {glm::vec2(0.0f), glm::vec2(-1.0f)};  // no button's: laid out below
  }
  const engine::Rect r = target->getComponent<engine::RectTransform>()->screenRect();
  if (rim->activeSelf() && r == rimAround_) return;  // still in place
  rim->setActive(true);
  rimAround_ = r;
  const glm::vec2 lo = r.min - glm::vec2(kRimMargin + kRimWidth);
  const glm::vec2 hi = r.max() + glm::vec2(kRimMargin + kRimWidth);
  const std::array<engine::Rect, 4> edges{{
      {lo, {hi.x - lo.x, kRimWidth}},                        // bottom
      {{lo.x, hi.y - kRimWidth}, {hi.x - lo.x, kRimWidth}},  // top
      {lo, {kRimWidth, hi.y - lo.y}},                        // left
      {{hi.x - kRimWidth, lo.y}, {kRimWidth, hi.y - lo.y}},  // right
  }};
  const auto& children = rim->children();
  for (std::size_t i = 0; i < edges.size() && i < children.size(); ++i) {
    engine::ui::layout::place(*children[i]->getComponent<engine::RectTransform>(),
                              engine::ui::layout::Anchor::BottomLeft, edges[i].min, edges[i].size);
  }
}

}  // namespace touch
