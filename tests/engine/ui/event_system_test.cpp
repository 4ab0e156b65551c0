// The UI event system driven by real pointer events through the InputSystem: which element gets
// a click, what covers what, drags, and two fingers at once.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/ui_world.h"

using namespace engine;
using namespace engine::ui::layout;
using testing_support::UiWorld;

namespace {

// The handlers buttons are bound to, by name, as scene builders bind them.
class Shop : public Component {
  // The table in methods() below is what the string names given to onClick are matched against, so
  // renaming an entry there breaks each scene that binds the old name.
  VM_COMPONENT(Shop)
 public:
  // One entry per click, in order. Comparing the whole list shows a wrong button, a missing click
  // and a double click alike.
  std::vector<int> bought;
  // Counts calls of the handler that takes no argument, where there is no price to record.
  int plain = 0;
  // The signatures matter as well as the names: Buy is bound with an int and Press with nothing,
  // and the binding test at the end relies on a mismatch being refused.
  static void methods(MethodTable<Shop>& t) {
    t.add("Buy", &Shop::Buy);
    t.add("Press", &Shop::Press);
  }
  void Buy(int price) { bought.push_back(price); }
  void Press() { ++plain; }
};

// Button a sits in the middle of a 1280x720 screen (540..740 x 310..410); b, when made, is an
// earlier sibling at the same place, so a is drawn above it.
struct Screen2 {
  GameObject* root = nullptr;
  GameObject* a = nullptr;
  // Stays null unless build() is asked for the second button, so a case that touches it must set
  // withB.
  GameObject* b = nullptr;
  Shop* shop = nullptr;
};

// Builds the scene inside the loadScene callback, which fills s by reference; the pointers are
// ready for use when build() returns. Each button gets its own price, so the purchase list tells
// which one was clicked.
Screen2 build(UiWorld& w, bool withB) {
  Screen2 s;
  w.loadScene("ui", [&] {
    s.root = &canvas("Canvas");
    s.shop = &s.root->addComponent<Shop>();
    // Must come before a is made: siblings created later lie on top, and the overlap cases count
    // on a covering b.
    if (withB)
      s.b = &onClick(button(*s.root, "b", Anchor::Center, {0, 0}, {200, 100}, "B"), *s.shop, "Buy",
                     2);
    s.a =
        &onClick(button(*s.root, "a", Anchor::Center, {0, 0}, {200, 100}, "A"), *s.shop, "Buy", 1);
  });
  return s;
}

// The centre of the 1280x720 screen, and so the centre of both a and b.
const glm::vec2 kOnA{640, 360};
// Outside the 540..740 x 310..410 rectangle of both buttons, but still on the canvas, where a
// stretched image would catch it.
const glm::vec2 kOffA{100, 100};

struct ClickCase {
  std::string name;
  bool withB;
  // Runs once the scene is built and before any pointer event; act then sends the input. Changes
  // that must fall between press and release therefore belong in act.
  std::function<void(Screen2&)> setup;
  std::function<void(UiWorld&, Screen2&)> act;
  std::vector<int> bought;  // prices in the order bought: 1 for a, 2 for b
};

TEST(EventSystemClicks, WhoGetsTheClick) {
  const auto none = [](Screen2&) {};
  const auto tap = [](UiWorld& w, Screen2&) { w.click(kOnA); };
  const std::vector<ClickCase> cases = {
      {"tap", false, none, tap, {1}},
      {"press and release within one frame",
       false,
       none,
       [](UiWorld& w, Screen2&) {
         // Queued by hand so that both events wait for the same frame(). An input system that kept
         // only the latest button state per frame would lose this click.
         w.input().queueMouseButton(0, true, kOnA.x, kOnA.y);
         w.input().queueMouseButton(0, false, kOnA.x, kOnA.y);
         w.frame();
       },
       {1}},
      {"release off the button",
       false,
       none,
       [](UiWorld& w, Screen2&) {
         // With the next case this shows that a click needs both ends on the button: a press alone
         // is not enough, nor is a release alone.
         w.mouseDown(kOnA);
         w.mouseUp(kOffA);
       },
       {}},
      {"press off, release on it",
       false,
       none,
       [](UiWorld& w, Screen2&) {
         w.mouseDown(kOffA);
         w.mouseUp(kOnA);
       },
       {}},
      {"slide off and back while held",
       false,
       none,
       [](UiWorld& w, Screen2&) {
         // Leaving the button does not cancel the press. The slide to (100, 100) is some 600 px,
         // far past the drag threshold, but nothing here handles drags, so the release at (645,
         // 360) still clicks.
         w.mouseDown(kOnA);
         w.mouseMove(kOffA);
         w.mouseMove(kOnA + glm::vec2(5, 0));
         w.mouseUp(kOnA + glm::vec2(5, 0));
       },
       {1}},
      {"hidden", false, [](Screen2& s) { s.a->setActive(false); }, tap, {}},
      {"parent hidden", false, [](Screen2& s) { s.root->setActive(false); }, tap, {}},
      {"hidden between press and release",
       false,
       none,
       [](UiWorld& w, Screen2& s) {
         // The press lands on a visible button and is accepted; hiding it before the release must
         // drop the click.
         w.mouseDown(kOnA);
         s.a->setActive(false);
         w.mouseUp(kOnA);
       },
       {}},
      {"switched off between press and release",
       false,
       none,
       [](UiWorld& w, Screen2& s) {
         // The same for a button that stays visible: being interactable at the press is not
         // enough, it must still be so at the release.
         w.mouseDown(kOnA);
         s.a->getComponent<Button>()->setInteractable(false);
         w.mouseUp(kOnA);
       },
       {}},
      {"non-interactable",
       false,
       [](Screen2& s) { s.a->getComponent<Button>()->setInteractable(false); },
       tap,
       {}},
      {"button component switched off, over another button",
       true,
       [](Screen2& s) { s.a->getComponent<Button>()->setEnabled(false); },
       tap,
       {}},
      {"non-interactable top button covers the one below",
       true,
       [](Screen2& s) { s.a->getComponent<Button>()->setInteractable(false); },
       tap,
       {}},
      {"the topmost of two overlapping buttons", true, none, tap, {1}},
      {"a child button is above its parent",
       false,
       [](Screen2& s) {
         // The inner button spans 615..665 x 335..385, so the tap hits both. The expected {3} also
         // shows that the click is not passed on to the parent, which would add a 1.
         onClick(button(*s.a, "inner", Anchor::Center, {0, 0}, {50, 50}, ""), *s.shop, "Buy", 3);
       },
       tap,
       {3}},
      {"the lower button once the top one is hidden",
       true,
       [](Screen2& s) { s.a->setActive(false); },
       tap,
       {2}},
      {"covered by an image",
       false,
       [](Screen2& s) {
         // Fully transparent (alpha 0) and still in the way: what blocks a pointer is being a
         // raycast target, not being visible.
         image(*s.root, "cover", Anchor::Stretch, {0, 0}, {0, 0}, glm::vec4(0));
       },
       tap,
       {}},
      {"an image that is not a raycast target covers nothing",
       false,
       [](Screen2& s) {
         image(*s.root, "glass", Anchor::Stretch, {0, 0}, {0, 0}, glm::vec4(0))
             .getComponent<Image>()
             ->setRaycastTarget(false);
       },
       tap,
       {1}},
      {"a caption that catches pointers passes the press to its button",
       false,
       [](Screen2& s) { s.a->child("Text")->getComponent<Text>()->setRaycastTarget(true); },
       tap,
       {1}},
      {"a canvas with a higher sort order is above, whatever the creation order",
       true,
       [](Screen2& s) {
         // The sort orders are 5 against 1, so the canvas made second stays below although its
         // image fills the screen.
         s.root->getComponent<Canvas>()->setSortOrder(5);
         GameObject& low = canvas("Low", 1);
         image(low, "cover", Anchor::Stretch, {0, 0}, {0, 0}, glm::vec4(0));
       },
       tap,
       {1}},
      {"a canvas with a lower sort order is below",
       true,
       [](Screen2& s) {
         // Here the first canvas keeps its default order and the new one has 1, so the stretched
         // image takes the tap from both a and b.
         GameObject& high = canvas("High", 1);
         image(high, "cover", Anchor::Stretch, {0, 0}, {0, 0}, glm::vec4(0));
         (void)s;
       },
       tap,
       {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so no purchase, hover or held press carries over into the next
    // one.
    UiWorld w;
    Screen2 s = build(w, c.withB);
    c.setup(s);
    c.act(w, s);
    EXPECT_EQ(s.shop->bought, c.bought);
  }
}

// hitTest() gives the topmost raycast target, whatever it is, while elementAt() gives what a tap
// there would act on, or null when something else covers it. The two agree on a bare button and
// differ under a cover.
TEST(EventSystemHitTest, ReportsTheTopmostTargetAndWhatATapWouldReach) {
  UiWorld w;
  Screen2 s = build(w, true);
  EXPECT_EQ(w.events().hitTest(kOnA), s.a);  // its caption is no raycast target
  EXPECT_EQ(w.events().elementAt(kOnA), s.a);
  EXPECT_EQ(w.events().hitTest(kOffA), nullptr);
  // Covers 615..665 x 335..385, only the middle of a. The queries that follow see it with no frame
  // in between.
  GameObject& cover = image(*s.root, "cover", Anchor::Center, {0, 0}, {50, 50}, glm::vec4(0));
  EXPECT_EQ(w.events().hitTest(kOnA), &cover);
  EXPECT_EQ(w.events().elementAt(kOnA), nullptr);    // covered: a tap on a would fail
  EXPECT_EQ(w.events().elementAt({560, 330}), s.a);  // the uncovered corner still reaches it
  // Edges: the rectangle is half-open.
  EXPECT_EQ(w.events().elementAt({540, 310}), s.a);
  // 740 is the right edge, 640 + 200 / 2, and no longer belongs to a, while 540 on the left does.
  EXPECT_EQ(w.events().elementAt({740, 360}), nullptr);
}

// The order of steps matters, as each state depends on the one before. Off the button a held press
// shows as Normal but is remembered, so coming back gives Pressed rather than Highlighted.
TEST(EventSystemStates, HighlightAndPressFollowThePointer) {
  UiWorld w;
  Screen2 s = build(w, false);
  const Button& a = *s.a->getComponent<Button>();
  w.mouseMove(kOffA);
  EXPECT_EQ(a.state(), SelectionState::Normal);
  w.mouseMove(kOnA);
  EXPECT_EQ(a.state(), SelectionState::Highlighted);
  w.mouseDown(kOnA);
  EXPECT_EQ(a.state(), SelectionState::Pressed);
  w.mouseMove(kOffA);
  EXPECT_EQ(a.state(), SelectionState::Normal);
  w.mouseMove(kOnA);
  EXPECT_EQ(a.state(), SelectionState::Pressed);
  w.mouseUp(kOnA);
  EXPECT_EQ(a.state(), SelectionState::Highlighted);
  // The pointer still rests on the button, so Disabled wins over the hover, and does so without
  // another frame.
  s.a->getComponent<Button>()->setInteractable(false);
  EXPECT_EQ(a.state(), SelectionState::Disabled);
}

TEST(EventSystemTouches, TwoFingersPressTwoButtonsAtOnce) {
  UiWorld w;
  Shop* shop = nullptr;
  GameObject *left = nullptr, *right = nullptr;
  w.loadScene("ui", [&] {
    GameObject& root = canvas("Canvas");
    shop = &root.addComponent<Shop>();
    left = &onClick(button(root, "left", Anchor::Left, {50, 0}, {150, 150}, ""), *shop, "Buy", 10);
    right =
        &onClick(button(root, "right", Anchor::Right, {-50, 0}, {150, 150}, ""), *shop, "Buy", 20);
  });
  // Taken from the laid-out rectangles, so the touches follow the buttons if their anchors or
  // sizes change.
  const glm::vec2 l = UiWorld::centre(*left), r = UiWorld::centre(*right);
  w.touchDown(1, l);
  w.touchDown(2, r);
  EXPECT_TRUE(left->getComponent<Button>()->pressed());
  EXPECT_TRUE(right->getComponent<Button>()->pressed());
  // The second finger lifts first, so its click must come from its own press and leave the first
  // finger's press alone.
  w.touchUp(2, r);
  EXPECT_EQ(shop->bought, std::vector<int>{20});
  EXPECT_TRUE(left->getComponent<Button>()->pressed());  // the other finger still holds it
  EXPECT_FALSE(right->getComponent<Button>()->pressed());
  EXPECT_FALSE(right->getComponent<Button>()->highlighted());  // a lifted finger hovers nothing
  w.touchUp(1, l);
  EXPECT_EQ(shop->bought, (std::vector<int>{20, 10}));
  // A finger pressed on one button and lifted over the other clicks neither.
  w.touchDown(3, l);
  // The finger is moved to the other button before it lifts, so the release is over a real target
  // and still must not count as a click there.
  w.touchMove(3, r);
  w.touchUp(3, r);
  EXPECT_EQ(shop->bought, (std::vector<int>{20, 10}));
}

// Records the drag events it receives, with the engine's primary pointer at each.
class DragProbe : public Component,
                  public IPointerDownHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
  VM_COMPONENT(DragProbe)
 public:
  struct Seen {
    std::string kind;
    int pointerId;
    glm::vec2 position;
    // Kept beside the event's own position so a test can tell the two apart when the dragging
    // finger is not the primary one.
    glm::vec2 primary;
  };
  std::vector<Seen> seen;
  void onPointerDown(const PointerEventData& d) override { rec("down", d); }
  void onBeginDrag(const PointerEventData& d) override { rec("begin", d); }
  void onDrag(const PointerEventData& d) override { rec("drag", d); }
  void onEndDrag(const PointerEventData& d) override { rec("end", d); }
  // Adds each comparison as 0 or 1; an unknown kind simply gives 0.
  int count(const std::string& kind) const {
    int n = 0;
    for (const Seen& s : seen) n += s.kind == kind;
    return n;
  }

 private:
  // The primary pointer has to be read here, during the event, because later input moves it.
  void rec(const char* kind, const PointerEventData& d) {
    seen.push_back({kind, d.pointerId, d.position, Input::mousePosition()});
  }
};

TEST(EventSystemDrag, EveryMovePastTheThresholdIsOneDragEvent) {
  UiWorld w;
  DragProbe* probe = nullptr;
  w.loadScene("ui", [&] {
    GameObject& root = canvas("Canvas");
    probe = &image(root, "preview", Anchor::Center, {0, 0}, {200, 200}, glm::vec4(1))
                 .addComponent<DragProbe>();
  });
  // This finger must go down first to become the primary pointer, and it must miss the image
  // (540..740 x 260..460), or the probe would record it too.
  w.touchDown(0, {100, 100});  // the primary finger, on the free area
  w.touchDown(5, {640, 360});  // the dragging finger
  // The offset from the press is (5, 2), about 5.4 px; the next move makes it (15, 5), about 15.8
  // px.
  w.touchMove(5, {645, 362});  // within the 10 px threshold: no drag yet
  EXPECT_EQ(probe->count("begin"), 0);
  EXPECT_EQ(probe->count("drag"), 0);
  w.touchMove(5, {655, 365});  // past it: begin, and the first drag
  EXPECT_EQ(probe->count("begin"), 1);
  EXPECT_EQ(probe->count("drag"), 1);
  w.touchMove(5, {700, 380});
  // Queued directly so that both moves fall in one frame. The drag count then reaches 4: one at
  // (655, 365), one at (700, 380) and these two.
  w.input().queueTouch(5, PointerAction::Move, 720, 390);  // two moves in one frame: two events
  w.input().queueTouch(5, PointerAction::Move, 740, 400);
  w.frame();
  w.frame();                   // no movement: no event
  w.touchMove(0, {110, 100});  // the other finger moving is not this drag
  EXPECT_EQ(probe->count("drag"), 4);
  // Lifts at the place of the last move, so the release brings no further drag and the count stays
  // at 4.
  w.touchUp(5, {740, 400});
  EXPECT_EQ(probe->count("end"), 1);
  w.touchMove(0, {120, 100});
  EXPECT_EQ(probe->count("drag"), 4);

  for (const auto& s : probe->seen) {
    EXPECT_EQ(s.pointerId, 5) << s.kind;
    // The end event is left out of these checks: by then the primary finger had moved on to (110,
    // 100).
    if (s.kind == "drag") {
      // The event carries the dragging finger; the engine's pointer is the first touch.
      EXPECT_NE(s.position, glm::vec2(100, 100));
      EXPECT_EQ(s.primary, glm::vec2(100, 100));
    }
  }
  EXPECT_EQ(probe->seen.back().kind, "end");
}

TEST(EventSystemDrag, ADragTakenByAParentEndsThePressWithoutAClick) {
  UiWorld w;
  Shop* shop = nullptr;
  DragProbe* probe = nullptr;
  GameObject* item = nullptr;
  w.loadScene("ui", [&] {
    GameObject& root = canvas("Canvas");
    shop = &root.addComponent<Shop>();
    // The list fills the canvas and holds the drag handler, while the button inside it has none,
    // so a drag begun on the button goes up to the list.
    GameObject& list = panel(root, "list", Anchor::Stretch, {0, 0}, {0, 0});
    probe = &list.addComponent<DragProbe>();
    item =
        &onClick(button(list, "item", Anchor::Center, {0, 0}, {300, 80}, "item"), *shop, "Press");
  });
  w.mouseDown(kOnA);
  // 40 px is well past the threshold, so the list takes the drag and the button loses its press at
  // once.
  w.mouseMove(kOnA + glm::vec2(0, 40));
  EXPECT_EQ(probe->count("drag"), 1);
  EXPECT_FALSE(item->getComponent<Button>()->pressed());
  w.mouseUp(kOnA);  // back over the button, but the drag took the press
  // Without a drag handler the same slide off and back ends in a click, as in the click cases
  // above; the drag taken by the parent is what makes the difference.
  EXPECT_EQ(shop->plain, 0);
  EXPECT_EQ(probe->count("end"), 1);
}

// Each mistake throws from the onClick call itself, with no pointer event sent, so a wrong name or
// argument shows up when the scene is built and not at the first tap.
TEST(EventSystemBinding, UnknownHandlerNamesFailWhenTheSceneIsBuilt) {
  UiWorld w;
  GameObject& root = canvas("Canvas");
  Shop& shop = root.addComponent<Shop>();
  GameObject& b = button(root, "b", Anchor::Center, {0, 0}, {10, 10}, "");
  EXPECT_THROW(onClick(b, shop, "Bye"), BindingError);
  EXPECT_THROW(onClick(root, shop, "Press"), BindingError);  // not a button
  EXPECT_THROW(onClick(b, shop, "Buy"), BindingError);       // Buy needs its price
}

}  // namespace
