// The layout components on hand-made objects: a copied component's field names the copy, and a
// preview whose field names nothing stores nothing (a flag without its coordinates would send the
// real control to the corner for good).
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/controls/controls.h"
#include "game/progress/keys.h"
#include "tests/support/ui_world.h"

namespace {

using engine::GameObject;
using namespace engine::ui::layout;

TEST(ControlComponents, CopiedComponentsNameTheirOwnCopy) {
  testing_support::UiWorld w;
  auto store = engine::PreferenceStore::inMemory();
  GameObject* original = nullptr;
  GameObject* other = nullptr;
  w.loadScene("copies", [&] {
    GameObject& root = canvas("Canvas");
    original = &image(root, "Zoom", Anchor::Center, {0, 0}, {100, 100}, glm::vec4(1));
    original->addComponent<game::Zoom_Drag>().Zoom = original;
    original->addComponent<game::Zoom_Drop>().Zoom = original;
    other = &GameObject::create("Outside");
  });
  GameObject& copy = engine::instantiate(*original);
  auto& drag = *copy.getComponent<game::Zoom_Drag>();
  auto& drop = *copy.getComponent<game::Zoom_Drop>();
  EXPECT_EQ(drag.Zoom.get(), &copy);
  EXPECT_EQ(drop.Zoom.get(), &copy);
  EXPECT_EQ(drag.typeName(), "Zoom_Drag");
  EXPECT_EQ(&drag.keys(), &game::kControlKeys[1]);

  // Each component's field is its own: setting the copy's leaves the original's.
  drag.Zoom = other;
  EXPECT_EQ(drag.target().get(), other);
  EXPECT_EQ(original->getComponent<game::Zoom_Drag>()->Zoom.get(), original);
}

TEST(ControlComponents, PreviewWithoutObjectStoresNothingAndSaysSoOnce) {
  testing_support::UiWorld w;
  auto store = engine::PreferenceStore::inMemory();
  GameObject* preview = nullptr;
  w.loadScene("unwired", [&] {
    GameObject& root = canvas("Canvas");
    preview = &image(root, "Run", Anchor::Center, {0, 0}, {100, 100}, glm::vec4(1));
    preview->addComponent<game::Run_Drag>();  // its Run field left empty
  });
  w.mouseDown({640, 360});
  w.mouseMove({400, 200});
  w.mouseMove({420, 210});
  w.mouseUp({420, 210});
  // The preview itself still follows the pointer; the layout stays untouched.
  EXPECT_EQ(preview->transform().position(), glm::vec3(420, 210, 0));
  EXPECT_EQ(store->size(), 0u);
  EXPECT_EQ(w.log().count("CONTROLS: [Run_Drag] no object to store; drag not saved"), 1);
}

}  // namespace

namespace {

// A mouse held down may be reported past the window's edge. The preview, and the stored layout,
// stay on the screen: while held its pivot stays on it, and once let go the whole preview comes
// inside (a control stored half off the screen could never be grabbed again).
TEST(ControlComponents, DragPastTheScreenEdgeKeepsThePreviewOnTheScreen) {
  struct Case {
    glm::vec2 pointer;
    glm::vec3 whileHeld;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{-40, 300}, {0, 300, 0}, {50, 300, 0}},        // past the left edge
      {{1400, 900}, {1280, 720, 0}, {1230, 670, 0}},  // past the top-right corner
      {{500, -25}, {500, 0, 0}, {500, 50, 0}},        // below the bottom
      {{1280, 0}, {1280, 0, 0}, {1230, 50, 0}},       // on the corner itself
      {{640, 360}, {640, 360, 0}, {640, 360, 0}},     // inside: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
    testing_support::UiWorld w;
    auto store = engine::PreferenceStore::inMemory();
    GameObject* preview = nullptr;
    w.loadScene("edge", [&] {
      GameObject& root = canvas("Canvas");
      preview = &image(root, "Fire", Anchor::Center, {0, 0}, {100, 100}, glm::vec4(1));
      preview->addComponent<game::Fire_Drag>().Fire = preview;
    });
    ASSERT_EQ(engine::Screen::width(), 1280);
    ASSERT_EQ(engine::Screen::height(), 720);
    w.mouseDown({640, 360});
    w.mouseMove({600, 340});
    w.mouseMove(c.pointer);
    EXPECT_EQ(preview->transform().position(), c.whileHeld);
    w.mouseUp(c.pointer);
    w.frames(1);
    EXPECT_EQ(preview->transform().position(), c.expected);
    const game::ControlKeys& k = game::kControlKeys[0];
    EXPECT_EQ(engine::Prefs::get(k.flag), game::kCustomizedFlag);
    EXPECT_EQ(engine::Prefs::get(k.x), c.expected.x);
    EXPECT_EQ(engine::Prefs::get(k.y), c.expected.y);
  }
}

}  // namespace
