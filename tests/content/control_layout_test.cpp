// The control layout through real pointer and touch events, on a small scene made by the real
// builders: the eleven touch controls of the play HUD, and above them a customization panel with
// the eleven previews, both shown at once so that a drag and its effect on the real control are
// seen in the same frame. The store is a real one in a temporary folder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "content/control_previews.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/controls.h"
#include "game/progress/keys.h"
#include "kits/touch/joystick.h"
#include "kits/touch/touch_button.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_world.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::kControlKeys;
using namespace engine::ui::layout;

constexpr std::size_t kControls = kControlKeys.size();

// Room in the middle of a 1280x720 screen where no control sits by default.
glm::vec2 freeSpot(std::size_t i) {
  return {420.0f + 30.0f * static_cast<float>(i), 330.0f + 7.0f * static_cast<float>(i)};
}

glm::vec3 at(glm::vec2 p) {
  return {p.x, p.y, 0.0f};
}

class ControlLayoutTest : public ::testing::Test {
 protected:
  explicit ControlLayoutTest(engine::EngineConfig config = {}) : world_(config) {}

  void SetUp() override { openStore(); }

  void openStore() {
    store_.reset();
    store_ = engine::PreferenceStore::open(dir_.path());
  }

  // The scene: the HUD's controls, and the customization panel over them (a full-screen panel
  // that catches every pointer, as in the game's scenes). Runs its first frame.
  void build() {
    world_.loadScene("layout", [this] {
      GameObject& root = canvas("Canvas");
      hud_ = &group(root, "hud", Anchor::Stretch, {0, 0}, {0, 0});
      content::buildPlayControls(*hud_);
      panel_ = &panel(root, "panel", Anchor::Stretch, {0, 0}, {0, 0}, {0, 0, 0, 0.2f});
      content::buildControlPreviews(*panel_);
    });
    world_.frame();
  }

  GameObject& real(std::size_t i) const { return *hud_->children().at(i); }
  GameObject& preview(std::size_t i) const {
    return *panel_->child(std::string(kControlKeys[i].control));
  }
  static glm::vec3 position(const GameObject& o) { return o.transform().position(); }

  // Whether the object sits where its anchors put it (re-applying them moves nothing).
  static bool atSceneDefault(GameObject& o) {
    const glm::vec3 before = position(o);
    auto* rt = o.getComponent<engine::RectTransform>();
    rt->apply();
    const glm::vec3 anchored = position(o);
    o.transform().setPosition(before);
    return anchored == before;
  }

  static bool keysAbsent(std::size_t i) {
    const game::ControlKeys& k = kControlKeys[i];
    const engine::PreferenceStore* s = engine::PreferenceStore::current();
    return !s->hasKey(k.flag.name) && !s->hasKey(k.x.name) && !s->hasKey(k.y.name) &&
           !s->hasKey(k.z.name);
  }

  // Presses the mouse on the preview's centre (one frame), then moves it to `to` (one frame, in
  // which the drag event arrives). The button stays down; release() lifts it.
  void dragPreview(std::size_t i, glm::vec2 to) {
    const glm::vec2 from = testing_support::UiWorld::centre(preview(i));
    GameObject* hit = world_.events().hitTest(from);
    ASSERT_TRUE(hit == &preview(i) || (hit && hit->parent() == &preview(i)))
        << kControlKeys[i].control << " preview is covered at its centre";
    world_.mouseDown(from);
    world_.mouseMove(to);
  }
  void release(glm::vec2 where) { world_.mouseUp(where); }

  support::TempDir dir_{"controls"};
  std::unique_ptr<engine::PreferenceStore> store_;
  testing_support::UiWorld world_;
  GameObject* hud_ = nullptr;
  GameObject* panel_ = nullptr;
};

// The builders give each control its look and its components, named after the control and with
// the object field naming the control itself; with nothing stored, all stay where they were put,
// each preview exactly over its real control.
TEST_F(ControlLayoutTest, WithNoStoredLayoutEveryControlStaysWhereTheSceneWasBuilt) {
  build();
  world_.frames(3);
  ASSERT_EQ(hud_->children().size(), kControls);
  // The previews, then the column of layout buttons beside them.
  ASSERT_EQ(panel_->children().size(), kControls + 1);
  for (std::size_t i = 0; i < kControls; ++i) {
    const std::string control(kControlKeys[i].control);
    SCOPED_TRACE(control);
    GameObject& r = real(i);
    GameObject& p = preview(i);
    EXPECT_EQ(r.name(), control);
    EXPECT_EQ(p.name(), control);

    auto* drop = r.getComponent<game::ControlDrop>();
    auto* drag = p.getComponent<game::ControlDrag>();
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drop->typeName(), control + "_Drop");
    EXPECT_EQ(drag->typeName(), control + "_Drag");
    EXPECT_EQ(&drop->keys(), &kControlKeys[i]);
    EXPECT_EQ(drop->target().get(), &r);
    EXPECT_EQ(drag->target().get(), &p);
    // Movement is the stick; every other control is a button of its own name.
    EXPECT_EQ(r.getComponent<touch::Joystick>() != nullptr, control == "Movement");
    EXPECT_EQ(r.getComponent<touch::TouchButton>() != nullptr, control != "Movement");

    EXPECT_TRUE(atSceneDefault(r));
    EXPECT_TRUE(atSceneDefault(p));
    EXPECT_EQ(position(p), position(r));
    EXPECT_TRUE(keysAbsent(i));
  }
  EXPECT_EQ(store_->size(), 0u);  // reading the layout writes nothing
}

// The field is reachable under the control's own name, as the builders set it.
TEST_F(ControlLayoutTest, ObjectFieldCarriesTheControlsName) {
  build();
  EXPECT_EQ(preview(0).getComponent<game::Fire_Drag>()->Fire.get(), &preview(0));
  EXPECT_EQ(real(6).getComponent<game::Movement_Drop>()->Movement.get(), &real(6));
  EXPECT_EQ(real(10).getComponent<game::Gernade_Drop>()->Gernade.get(), &real(10));
}

// Each control in turn: the drag event's frame stores the flag and the three coordinates (without
// a flush: the store flushes by itself), and by the end of that frame the preview and the real
// control both sit at the pointer's pixel position. The controls not yet dragged, and their keys,
// are untouched; those dragged before stay where they were left.
TEST_F(ControlLayoutTest, EachDragStoresOnlyItsControlAndMovesPreviewAndRealControlInOneFrame) {
  build();
  const std::uint64_t commitsAtOpen = store_->commitCount();
  std::array<glm::vec3, kControls> defaults{};
  for (std::size_t i = 0; i < kControls; ++i) defaults[i] = position(real(i));
  // Where each preview settled when let go: moved aside when dropped over one dragged before.
  std::array<glm::vec2, kControls> placed{};

  for (std::size_t i = 0; i < kControls; ++i) {
    const game::ControlKeys& k = kControlKeys[i];
    SCOPED_TRACE(std::string(k.control));
    const glm::vec2 to = freeSpot(i);
    dragPreview(i, to);

    EXPECT_EQ(Prefs::get(k.flag), "true");
    EXPECT_EQ(Prefs::get(k.x), to.x);
    EXPECT_EQ(Prefs::get(k.y), to.y);
    EXPECT_TRUE(store_->hasKey(k.z.name));
    EXPECT_EQ(Prefs::get(k.z), 0.0f);
    EXPECT_EQ(position(preview(i)), at(to));
    EXPECT_EQ(position(real(i)), at(to));
    const auto& drag = *preview(i).getComponent<game::ControlDrag>();
    EXPECT_EQ(drag.ButtonPosition, (std::array<float, 3>{to.x, to.y, 0.0f}));

    for (std::size_t j = 0; j < kControls; ++j) {
      if (j == i) continue;
      SCOPED_TRACE("other control " + std::string(kControlKeys[j].control));
      if (j < i) {
        EXPECT_EQ(position(real(j)), at(placed[j]));
        EXPECT_EQ(Prefs::get(kControlKeys[j].x), placed[j].x);
      } else {
        EXPECT_EQ(position(real(j)), defaults[j]);
        EXPECT_TRUE(keysAbsent(j));
      }
    }
    release(to);
    placed[i] = glm::vec2(position(preview(i)));
    EXPECT_EQ(Prefs::get(k.x), placed[i].x);
    EXPECT_EQ(Prefs::get(k.y), placed[i].y);
  }
  EXPECT_EQ(store_->size(), 4 * kControls);
  EXPECT_EQ(store_->commitCount(), commitsAtOpen);  // nothing asked the store to flush
  EXPECT_TRUE(store_->flush());
  openStore();  // what reached the disk
  EXPECT_EQ(Prefs::get(kControlKeys[3].flag), "true");
  EXPECT_EQ(Prefs::get(kControlKeys[3].y), placed[3].y);
}

// The pivot jumps under the pointer (no offset kept), and later moves follow it exactly.
TEST_F(ControlLayoutTest, PreviewFollowsThePointerOnEveryMove) {
  build();
  dragPreview(0, {500, 300});
  EXPECT_EQ(position(preview(0)), at({500, 300}));
  world_.mouseMove({503.5f, 297.25f});
  EXPECT_EQ(position(preview(0)), at({503.5f, 297.25f}));
  EXPECT_EQ(Prefs::get(kControlKeys[0].x), 503.5f);
  EXPECT_EQ(Prefs::get(kControlKeys[0].y), 297.25f);
  release({503.5f, 297.25f});
  world_.mouseMove({900, 600});  // released: no drag, nothing follows
  EXPECT_EQ(position(preview(0)), at({503.5f, 297.25f}));
  EXPECT_EQ(position(real(0)), at({503.5f, 297.25f}));
}

// The preview follows the primary touch (the longest-held finger), not the finger dragging it.
TEST_F(ControlLayoutTest, WithTwoFingersThePreviewFollowsThePrimaryTouch) {
  build();
  const std::size_t fire = 0;
  const glm::vec2 first{640, 420};  // finger 1 rests on the free panel
  world_.touchDown(1, first);
  const glm::vec2 from = testing_support::UiWorld::centre(preview(fire));
  world_.touchDown(2, from);
  world_.touchMove(2, from + glm::vec2(-60, 40));
  ASSERT_EQ(engine::Input::mousePosition(), first);
  EXPECT_EQ(position(preview(fire)), at(first));
  EXPECT_EQ(position(real(fire)), at(first));
  EXPECT_EQ(Prefs::get(kControlKeys[fire].x), first.x);
  EXPECT_EQ(Prefs::get(kControlKeys[fire].y), first.y);

  // Finger 1 moving alone sends the preview no drag event; the next move of finger 2 does.
  world_.touchMove(1, {600, 380});
  EXPECT_EQ(position(preview(fire)), at(first));
  world_.touchMove(2, from + glm::vec2(-80, 50));
  EXPECT_EQ(position(preview(fire)), at({600, 380}));

  // Finger 1 lifted: finger 2 is the primary touch now, and the preview comes under it.
  world_.touchUp(1, {600, 380});
  world_.touchMove(2, {700, 250});
  EXPECT_EQ(position(preview(fire)), at({700, 250}));
  EXPECT_EQ(position(real(fire)), at({700, 250}));
  world_.touchUp(2, {700, 250});
}

// What the play and editor components make of stored values: only "true" exactly counts, and a
// customized control takes 0 on an axis whose key is absent. (The reload button's pivot is its
// bottom-right corner, so at (0, 0) it would lie off the screen: it is shown on it instead.)
TEST(ControlLayoutStoredValues, FlagMustBeExactlyTrueAndAbsentCoordinatesReadZero) {
  struct Case {
    const char* what;
    std::optional<std::string_view> flag;
    std::optional<float> x, y, z;
    bool customized;
    std::optional<glm::vec3> expected;  // when customized; none: somewhere all on the screen
  };
  const Case cases[] = {
      {"true, all three", "true", 300.0f, 200.0f, 0.0f, true, glm::vec3{300, 200, 0}},
      {"true, y absent", "true", 300.0f, std::nullopt, 5.0f, true, glm::vec3{300, 0, 5}},
      {"true, only x", "true", 400.0f, std::nullopt, std::nullopt, true, glm::vec3{400, 0, 0}},
      {"true, none", "true", std::nullopt, std::nullopt, std::nullopt, true, std::nullopt},
      {"capitalised", "True", 300.0f, 200.0f, 0.0f, false, {}},
      {"empty string", "", 300.0f, 200.0f, 0.0f, false, {}},
      {"padded", "true ", 300.0f, 200.0f, 0.0f, false, {}},
      {"flag absent", std::nullopt, 300.0f, 200.0f, 0.0f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir("controls");
    auto store = engine::PreferenceStore::open(dir.path());
    // Stored on the reload control (its keys are the eighth row of the schema).
    const std::size_t reload = 7;
    const game::ControlKeys& k = kControlKeys[reload];
    if (c.flag) store->setString(k.flag.name, *c.flag);
    if (c.x) store->setFloat(k.x.name, *c.x);
    if (c.y) store->setFloat(k.y.name, *c.y);
    if (c.z) store->setFloat(k.z.name, *c.z);

    testing_support::UiWorld world;
    GameObject* hud = nullptr;
    GameObject* previews = nullptr;
    glm::vec3 realDefault{}, previewDefault{};
    world.loadScene("layout", [&] {
      GameObject& root = canvas("Canvas");
      hud = &group(root, "hud", Anchor::Stretch, {0, 0}, {0, 0});
      content::buildPlayControls(*hud);
      previews = &group(root, "panel", Anchor::Stretch, {0, 0}, {0, 0});
      content::buildControlPreviews(*previews);
      realDefault = hud->children()[reload]->transform().position();
      previewDefault =
          previews->child(std::string(kControlKeys[reload].control))->transform().position();
    });
    world.frames(2);
    const glm::vec3 real = hud->children()[reload]->transform().position();
    const glm::vec3 preview =
        previews->child(std::string(kControlKeys[reload].control))->transform().position();
    if (!c.customized) {
      EXPECT_EQ(real, realDefault);
      EXPECT_EQ(preview, previewDefault);
    } else if (c.expected) {
      EXPECT_EQ(real, *c.expected);
      EXPECT_EQ(preview, *c.expected);
    } else {
      for (GameObject* o :
           {hud->children()[reload], previews->child(std::string(kControlKeys[reload].control))}) {
        const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max().x, 1280.0f);
        EXPECT_LE(r.max().y, 720.0f);
      }
      EXPECT_NE(real, realDefault);
    }
    EXPECT_EQ(store->dirtyCount(), store->size());  // reading wrote nothing back
  }
}

class ControlLayoutOtherScreenTest : public ControlLayoutTest {};

// Positions are pixels: a layout stored at 1280x720 sits at the same pixels after the screen
// changes to 800x480 (while playing, and in a scene built at the new size) wherever all of the
// control still fits; a control that no longer fits is shown at the nearest place where it does,
// its stored keys untouched. The controls never dragged follow their anchors to the new corners.
TEST_F(ControlLayoutOtherScreenTest, StoredLayoutAppliesInPixelsOnAnotherScreenSizeWhereItFits) {
  build();
  const std::size_t fire = 0, movement = 6, jump = 5;
  dragPreview(fire, {600, 300});  // 160 px high: fits below 480
  release({600, 300});
  dragPreview(movement, {150, 420});  // 240 px high: reaches past 480
  release({150, 420});
  const glm::vec3 jumpBefore = position(real(jump));

  const auto check = [&] {
    EXPECT_EQ(position(real(fire)), at({600, 300}));
    EXPECT_EQ(position(preview(fire)), at({600, 300}));
    // The stick's pivot is its bottom-left corner: shown with its top on the screen's top.
    EXPECT_EQ(position(real(movement)), at({150, 480 - 240}));
    EXPECT_EQ(position(preview(movement)), at({150, 480 - 240}));
    EXPECT_TRUE(atSceneDefault(real(jump)));
    EXPECT_EQ(position(real(jump)).x, 800.0f - 50.0f);  // its pivot still 50 px in from the edge
    EXPECT_EQ(Prefs::get(kControlKeys[fire].y), 300.0f);
    EXPECT_EQ(Prefs::get(kControlKeys[movement].x), 150.0f);
    EXPECT_EQ(Prefs::get(kControlKeys[movement].y), 420.0f);
  };
  world_.engine().setScreenSize(800, 480);
  world_.frame();  // the UI re-lays every canvas for the new size, then the layout applies
  check();
  EXPECT_NE(position(real(jump)), jumpBefore);

  build();  // built afresh at 800x480
  world_.frame();
  check();
}

}  // namespace
