// The control layout in the game's own scenes, played through taps and drags: a layout edited in
// the main menu's panel places the real controls of the play scene (also on another screen size),
// and closing either customization panel keeps every stored value as the drags left it.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/control_layout.h"
#include "game/controls/controls.h"
#include "game/progress/keys.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/admob/banner_view.h"
#include "tests/support/game_world.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::kControlKeys;
using testing_support::GameWorld;

constexpr std::size_t kFire = 0, kZoom = 1, kJump = 5, kMovement = 6;

// Paths below a panel found by name (object paths start at a root): the real controls as the play
// scene places them, the stick and the weapon controls inside the wrappers that hide them, and
// the previews.
std::string realPath(std::size_t i) {
  const std::string name(kControlKeys[i].control);
  if (name == "Movement" || name == "Jump" || name == "Run")
    return "pnGamePlay/moveJoystick/" + name;
  for (std::string_view weapon :
       {"Fire", "Zoom", "GunChange", "GunPickup", "GunDrop", "Reload", "Gernade"})
    if (name == weapon) return "pnGamePlay/btnWeapon/" + name;
  return "pnGamePlay/" + name;
}
std::string previewPath(std::size_t i) {
  return "customizationPanel/" + std::string(kControlKeys[i].control);
}

GameObject& object(GameWorld& w, const std::string& path) {
  const auto slash = path.find('/');
  GameObject* o = w.object(path.substr(0, slash)).child(path.substr(slash + 1));
  if (!o || !o->activeInHierarchy()) {
    ADD_FAILURE() << path << " is not shown";
    throw std::runtime_error("no active object " + path);
  }
  return *o;
}

glm::vec3 position(GameWorld& w, const std::string& path) {
  return object(w, path).transform().position();
}

bool atSceneDefault(GameObject& o) {
  const glm::vec3 before = o.transform().position();
  o.getComponent<engine::RectTransform>()->apply();
  const glm::vec3 anchored = o.transform().position();
  o.transform().setPosition(before);
  return anchored == before;
}

// The mouse pressed on the object's centre, moved to `to` (the drag event) and lifted, one frame
// each, through the input system.
void drag(GameWorld& w, const std::string& path, glm::vec2 to) {
  GameObject& o = object(w, path);
  const glm::vec2 from = o.getComponent<engine::RectTransform>()->screenRect().center();
  GameObject* hit = engine::EventSystem::active()->hitTest(from);
  ASSERT_TRUE(hit == &o || (hit && hit->parent() == &o)) << path << " is covered";
  engine::InputSystem& input = *engine::InputSystem::active();
  input.queueMouseButton(0, true, from.x, from.y);
  w.frame();
  input.queueMouseMove(to.x, to.y);
  w.frame();
  input.queueMouseButton(0, false, to.x, to.y);
  w.frame();
}

void openMenuCustomization(GameWorld& w) {
  w.startAt("MainMenu");
  ASSERT_TRUE(w.tap("btnSettings"));
  ASSERT_TRUE(w.tap("btnControls"));
  ASSERT_TRUE(GameWorld::shown("customizationPanel"));
}

void openPlayCustomization(GameWorld& w) {
  w.startAt("GamePlay");
  if (GameWorld::shown("btnCloseBriefing")) {
    ASSERT_TRUE(w.tap("btnCloseBriefing"));
  }
  ASSERT_TRUE(w.tap("btnPause"));
  ASSERT_TRUE(w.tap("btnSettings"));
  ASSERT_TRUE(w.tap("btnControls"));
  ASSERT_TRUE(GameWorld::shown("customizationPanel"));
}

// Every control key's value, or its absence.
struct LayoutKeys {
  struct Row {
    bool present[4];
    std::string flag;
    float x, y, z;
    // Floats by their bits, so a stored NaN equals itself.
    bool operator==(const Row& o) const {
      const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
      return std::equal(std::begin(present), std::end(present), std::begin(o.present)) &&
             flag == o.flag && bits(x) == bits(o.x) && bits(y) == bits(o.y) && bits(z) == bits(o.z);
    }
  };
  std::array<Row, kControlKeys.size()> rows;
  bool operator==(const LayoutKeys&) const = default;

  static LayoutKeys read() {
    const engine::PreferenceStore& s = *engine::PreferenceStore::current();
    LayoutKeys out{};
    for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
      const game::ControlKeys& k = kControlKeys[i];
      out.rows[i] = {
          {s.hasKey(k.flag.name), s.hasKey(k.x.name), s.hasKey(k.y.name), s.hasKey(k.z.name)},
          std::string(s.getString(k.flag.name)),
          s.getFloat(k.x.name),
          s.getFloat(k.y.name),
          s.getFloat(k.z.name)};
    }
    return out;
  }
};

// The player arranges two controls in the main menu; the play scene, started later on a screen
// of another size, shows the one that still fits there at exactly its pixels, the one that does
// not at the nearest place where all of it does (its keys untouched), and the other controls
// where it puts them.
TEST(ControlLayoutScenes, LayoutEditedInTheMainMenuPlacesTheRealControlsInPlayOnAnotherScreen) {
  GameWorld w;
  openMenuCustomization(w);
  for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
    SCOPED_TRACE(previewPath(i));
    GameObject& preview = object(w, previewPath(i));
    const auto* drag = preview.getComponent<game::ControlDrag>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->typeName(), std::string(kControlKeys[i].control) + "_Drag");
    EXPECT_EQ(drag->target().get(), &preview);
    EXPECT_TRUE(atSceneDefault(preview));
  }

  drag(w, previewPath(kFire), {600, 300});
  drag(w, previewPath(kMovement), {200, 450});
  EXPECT_EQ(position(w, previewPath(kFire)), glm::vec3(600, 300, 0));
  EXPECT_EQ(position(w, previewPath(kMovement)), glm::vec3(200, 450, 0));
  ASSERT_TRUE(w.tap("btnSave"));

  w.engine().setScreenSize(960, 540);
  w.startAt("GamePlay");
  // No banner shows in this run: the safe area is the whole screen.
  ASSERT_EQ(game::layoutSafeArea(), (engine::Rect{{0, 0}, {960, 540}}));
  EXPECT_EQ(position(w, realPath(kFire)), glm::vec3(600, 300, 0));
  // The 240 px stick stored with its bottom at 450 would reach past 540: its top is on the top.
  EXPECT_EQ(position(w, realPath(kMovement)), glm::vec3(200, 540 - 240, 0));
  EXPECT_EQ(Prefs::get(kControlKeys[kMovement].y), 450.0f);
  for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
    if (i == kFire || i == kMovement) continue;
    SCOPED_TRACE(realPath(i));
    GameObject& real = object(w, realPath(i));
    EXPECT_EQ(real.getComponent<game::ControlDrop>()->target().get(), &real);
    EXPECT_TRUE(atSceneDefault(real));
    EXPECT_EQ(Prefs::get(kControlKeys[i].flag), "");
  }
  // The jump button follows the bottom-right corner of the smaller screen: its pivot (its own
  // bottom-right corner) is 50 px in from the right edge.
  EXPECT_EQ(position(w, realPath(kJump)).x, 960.0f - 50.0f);
}

// Closing the panel with Save neither writes nor discards anything, in either scene; the layout is
// still there when the panel is opened again, and in play the real control sits at the dragged
// place in the very frame the HUD is shown again.
TEST(ControlLayoutScenes, CustomizationSaveWritesAndDiscardsNothing) {
  struct Scene {
    const char* name;
    std::function<void(GameWorld&)> open;
  };
  const Scene scenes[] = {{"MainMenu", openMenuCustomization}, {"GamePlay", openPlayCustomization}};
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    GameWorld w;
    scene.open(w);
    drag(w, previewPath(kFire), {640, 300});
    const LayoutKeys dragged = LayoutKeys::read();
    const std::size_t dirty = engine::PreferenceStore::current()->dirtyCount();
    EXPECT_EQ(dragged.rows[kFire].flag, "true");

    ASSERT_TRUE(w.tap("btnSave"));
    EXPECT_FALSE(GameWorld::shown("customizationPanel"));
    EXPECT_TRUE(GameWorld::shown("settingPanel"));
    EXPECT_EQ(LayoutKeys::read(), dragged);
    EXPECT_EQ(engine::PreferenceStore::current()->dirtyCount(), dirty);

    ASSERT_TRUE(w.tap("btnControls"));
    EXPECT_EQ(position(w, previewPath(kFire)), glm::vec3(640, 300, 0));
    EXPECT_EQ(LayoutKeys::read(), dragged);

    if (std::string_view(scene.name) == "GamePlay") {
      ASSERT_TRUE(w.tap("btnSave"));
      ASSERT_TRUE(w.tap("btnSettingsBack"));
      ASSERT_TRUE(w.tap("btnResume"));
      EXPECT_EQ(position(w, realPath(kFire)), glm::vec3(640, 300, 0));
    }
  }
}

// Where every control of the open panel sits, and in play every real control too.
std::vector<glm::vec3> placesOf(GameWorld& w, bool real) {
  std::vector<glm::vec3> out;
  for (std::size_t i = 0; i < kControlKeys.size(); ++i)
    out.push_back(position(w, real ? realPath(i) : previewPath(i)));
  return out;
}

void closeToPlay(GameWorld& w) {
  ASSERT_TRUE(w.tap("btnSave"));
  ASSERT_TRUE(w.tap("btnSettingsBack"));
  ASSERT_TRUE(w.tap("btnResume"));
}

engine::Rect rectOf(GameWorld& w, const std::string& path) {
  return object(w, path).getComponent<engine::RectTransform>()->screenRect();
}

// RESET after drags: every flag stops reading "true" and every control, preview and real one, is
// back where a fresh install puts it, in both panels.
TEST(ControlLayoutScenes, LayoutResetPutsEveryControlWhereAFreshInstallDoes) {
  for (const bool play : {false, true}) {
    SCOPED_TRACE(play ? "GamePlay" : "MainMenu");
    GameWorld w;
    play ? openPlayCustomization(w) : openMenuCustomization(w);
    const auto freshPreviews = placesOf(w, false);
    drag(w, previewPath(kFire), {640, 300});
    drag(w, previewPath(kMovement), {700, 500});
    ASSERT_TRUE(w.tap("btnLayoutMirror"));
    ASSERT_TRUE(w.tap("btnLayoutReset"));
    for (const game::ControlKeys& k : kControlKeys) EXPECT_NE(Prefs::get(k.flag), "true");
    EXPECT_EQ(placesOf(w, false), freshPreviews);
    if (play) {
      closeToPlay(w);
      for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
        SCOPED_TRACE(realPath(i));
        EXPECT_TRUE(atSceneDefault(object(w, realPath(i))));
      }
    }
  }
}

// LEFT-HANDED in play: the stick moves to the right of the fire button, every control stays on
// the screen and is stored like a drag, and MIRROR twice gives the layout back.
TEST(ControlLayoutScenes, LayoutMirrorPutsTheStickRightOfFire) {
  GameWorld w;
  openPlayCustomization(w);
  const auto fresh = placesOf(w, false);
  ASSERT_TRUE(w.tap("btnLayoutMirror"));
  for (const game::ControlKeys& k : kControlKeys) EXPECT_EQ(Prefs::get(k.flag), "true");
  EXPECT_EQ(Prefs::get(kControlKeys[kFire].x), position(w, previewPath(kFire)).x);
  closeToPlay(w);
  EXPECT_GT(rectOf(w, realPath(kMovement)).min.x, rectOf(w, realPath(kFire)).max().x);
  for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
    SCOPED_TRACE(realPath(i));
    const engine::Rect r = rectOf(w, realPath(i));
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max().x, static_cast<float>(engine::Screen::width()));
  }
  ASSERT_TRUE(w.tap("btnPause"));
  ASSERT_TRUE(w.tap("btnSettings"));
  ASSERT_TRUE(w.tap("btnControls"));
  ASSERT_TRUE(w.tap("btnLayoutMirror"));
  EXPECT_EQ(placesOf(w, false), fresh);
}

// UNDO ALL: drags, a mirror and a size change made since the panel opened are all undone, and the
// layout stored before the panel opened comes back too.
TEST(ControlLayoutScenes, LayoutCancelRestoresTheLayoutOfWhenThePanelOpened) {
  GameWorld w;
  openMenuCustomization(w);
  drag(w, previewPath(kJump), {500, 400});
  ASSERT_TRUE(w.tap("btnSave"));
  ASSERT_TRUE(w.tap("btnControls"));
  const auto opened = placesOf(w, false);
  drag(w, previewPath(kFire), {640, 300});
  ASSERT_TRUE(w.tap("btnLayoutMirror"));
  // 1.1 lies 0.4 of the way from 0.5 to 2.
  ASSERT_TRUE(w.slide("sldLayoutScale", 0.5f, 0.4f));
  EXPECT_FLOAT_EQ(Prefs::get(game::kLayoutScale), 1.1f);
  ASSERT_TRUE(w.tap("btnLayoutCancel"));
  w.frame();
  EXPECT_EQ(placesOf(w, false), opened);
  EXPECT_EQ(Prefs::get(kControlKeys[kJump].flag), "true");
  EXPECT_NE(Prefs::get(kControlKeys[kFire].flag), "true");
  EXPECT_FLOAT_EQ(Prefs::get(game::kLayoutScale), 1.0f);
}

// A preview let go over another one moves aside to a free place nearby, inside the screen, and
// that place is what is stored; one dragged half off the screen comes back fully on it.
TEST(ControlLayoutScenes, APreviewDroppedOverAnotherMovesAsideInsideTheScreen) {
  GameWorld w;
  openMenuCustomization(w);
  const engine::Rect fire = rectOf(w, previewPath(kFire));
  drag(w, previewPath(kJump), fire.center());
  const engine::Rect jump = rectOf(w, previewPath(kJump));
  for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
    if (i == kJump) continue;
    SCOPED_TRACE(previewPath(i));
    const engine::Rect o = rectOf(w, previewPath(i));
    const bool apart = jump.max().x <= o.min.x || o.max().x <= jump.min.x ||
                       jump.max().y <= o.min.y || o.max().y <= jump.min.y;
    EXPECT_TRUE(apart);
  }
  EXPECT_LT(glm::length(jump.max() - fire.center()), 300.0f) << "moved aside, not far away";
  EXPECT_EQ(Prefs::get(kControlKeys[kJump].x), position(w, previewPath(kJump)).x);
  EXPECT_EQ(Prefs::get(kControlKeys[kJump].y), position(w, previewPath(kJump)).y);

  drag(w, previewPath(kMovement), {0, 700});
  const engine::Rect stick = rectOf(w, previewPath(kMovement));
  EXPECT_GE(stick.min.x, 0.0f);
  EXPECT_LE(stick.max().y, static_cast<float>(engine::Screen::height()));
}

// SIZE and OPACITY apply to every real control in play, within their ranges, and are kept.
TEST(ControlLayoutScenes, SizeAndOpacityApplyToTheRealControls) {
  GameWorld w;
  openPlayCustomization(w);
  closeToPlay(w);
  const glm::vec2 fireSize = rectOf(w, realPath(kFire)).size;
  const float fireAlpha = object(w, realPath(kFire)).getComponent<engine::Image>()->color().a;
  ASSERT_TRUE(w.tap("btnPause"));
  ASSERT_TRUE(w.tap("btnSettings"));
  ASSERT_TRUE(w.tap("btnControls"));
  // 0.7 lies 5/8 of the way from 0.2 to 1; past the right end is the top of the range.
  ASSERT_TRUE(w.slide("sldLayoutOpacity", 0.5f, 0.625f));
  ASSERT_TRUE(w.slide("sldLayoutScale", 0.5f, 1.5f));
  EXPECT_FLOAT_EQ(Prefs::get(game::kLayoutScale), 2.0f);
  EXPECT_FLOAT_EQ(Prefs::get(game::kLayoutOpacity), 0.7f);
  EXPECT_EQ(
      w.object("sldLayoutScale").parent()->child("txtValue")->getComponent<engine::Text>()->text(),
      "SIZE 200%");
  closeToPlay(w);
  // 200% does not leave room for every control at its place on a 1280x720 screen: the controls
  // are shown at the largest factor at which they do (one factor for all of them).
  const glm::vec2 shown = rectOf(w, realPath(kFire)).size / fireSize;
  EXPECT_GT(shown.x, 1.25f);
  EXPECT_LT(shown.x, 2.0f);
  EXPECT_FLOAT_EQ(shown.y, shown.x);
  EXPECT_FLOAT_EQ(rectOf(w, realPath(kMovement)).size.x, 240.0f * shown.x);
  EXPECT_FLOAT_EQ(object(w, realPath(kFire)).getComponent<engine::Image>()->color().a,
                  fireAlpha * 0.7f);
  // A damaged value reads as within its range.
  Prefs::set(game::kLayoutScale, 40.0f);
  Prefs::set(game::kLayoutOpacity, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(game::layoutScale(), 2.0f);
  EXPECT_FLOAT_EQ(game::layoutOpacity(), 1.0f);
}

}  // namespace

// Stored positions a damaged or edited store may hold: one off the screen is shown on it, one
// that is no number at the control's default place; in play and in both customization panels a
// tap reaches every control, the stored keys stay as they were, and each control logs one line.
TEST(ControlLayoutScenes, BadStoredPositionsAreShownWhereAFingerReachesThem) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Bad {
    std::size_t control;
    float x, y;
    bool finite;
  };
  const Bad bad[] = {
      {kFire, kNaN, 300, false},         {kMovement, kInf, kInf, false},
      {kJump, 1e30f, -1e30f, true},      {1 /* Zoom */, -500, 300, true},
      {9 /* Crouch */, 5000, 400, true},
  };
  struct Scene {
    const char* name;
    std::function<void(GameWorld&)> open;
    std::function<std::string(std::size_t)> path;
  };
  const Scene scenes[] = {
      {"play", [](GameWorld& w) { w.startAt("GamePlay"); }, realPath},
      {"menu panel", openMenuCustomization, previewPath},
      {"play panel", openPlayCustomization, previewPath},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    std::array<glm::vec3, kControlKeys.size()> defaults;
    {
      GameWorld fresh;  // where a fresh install puts each control
      scene.open(fresh);
      for (const Bad& b : bad) defaults[b.control] = position(fresh, scene.path(b.control));
    }

    GameWorld w;
    for (const Bad& b : bad) {
      Prefs::set(kControlKeys[b.control].flag, "true");
      Prefs::set(kControlKeys[b.control].x, b.x);
      Prefs::set(kControlKeys[b.control].y, b.y);
      Prefs::set(kControlKeys[b.control].z, 0.0f);
    }
    scene.open(w);
    w.frames(5);
    for (const Bad& b : bad) {
      const std::string path = scene.path(b.control);
      SCOPED_TRACE(path);
      GameObject& o = object(w, path);
      const engine::Rect r = o.getComponent<engine::RectTransform>()->screenRect();
      EXPECT_GE(r.min.x, 0.0f);
      EXPECT_GE(r.min.y, 0.0f);
      EXPECT_LE(r.min.x + r.size.x, float(w.engine().screenWidth()));
      EXPECT_LE(r.min.y + r.size.y, float(w.engine().screenHeight()));
      if (!b.finite) {
        EXPECT_EQ(o.transform().position(), defaults[b.control]);
      }
      GameObject* hit = engine::EventSystem::active()->hitTest(r.center());
      EXPECT_TRUE(hit == &o || (hit && hit->parent() == &o))
          << path << " cannot be tapped: " << (hit ? hit->path() : std::string("nothing"));
      // Nothing stored is rewritten.
      const float storedX = Prefs::get(kControlKeys[b.control].x);
      EXPECT_TRUE(std::isnan(b.x) ? std::isnan(storedX) : storedX == b.x);
      EXPECT_EQ(Prefs::get(kControlKeys[b.control].y), b.y);
      const std::string control(kControlKeys[b.control].control);
      int lines = 0;
      for (const std::string& line : w.log().texts())
        if (line.rfind("CONTROLS: [" + control + "] stored position", 0) == 0) ++lines;
      EXPECT_EQ(lines, 1);
    }
  }
}

namespace {

// A banner of the ad simulation along the top or the bottom, filled at once; the view lives as
// long as the returned handle.
std::shared_ptr<adsim::admob::BannerView> showBanner(adsim::admob::AdPosition where) {
  adsim::AdSimSystem* sim = adsim::AdSimSystem::find();
  if (!sim) throw std::runtime_error("no ad simulation installed");
  adsim::Config c;
  c.fillRate = 1.0;
  c.latencySeconds = 0.1;
  sim->setConfig(c);
  auto banner =
      adsim::admob::BannerView::create("controls", adsim::admob::AdSize::smartBanner(), where);
  banner->loadAd(adsim::admob::AdRequest::Builder().build());
  return banner;
}

// All of the object's rectangle on the screen and off the banner's strips.
void expectInsideSafeArea(GameWorld& w, const std::string& path) {
  SCOPED_TRACE(path);
  const engine::Engine& e = w.engine();
  const engine::Rect r = rectOf(w, path);
  EXPECT_GE(r.min.x, 0.0f);
  EXPECT_LE(r.max().x, float(e.screenWidth()));
  EXPECT_GE(r.min.y, float(e.bannerBottom()));
  EXPECT_LE(r.max().y, float(e.screenHeight() - e.bannerTop()));
}

}  // namespace

// The default layout, and a layout stored at 1280x720 (mirrored, so every control is stored, the
// stick at the far right, with two damaged positions among it: 1e30 and NaN), on the screens of
// three phones with a banner along the top or the bottom: every real control in play and every
// preview of the play scene's panel lies on the screen and off the banner's strip; the damaged ones
// take a tap in play and a drag in the panel. Showing them moved rewrites no stored key.
TEST(ControlLayoutScenes, EveryControlStaysInsideTheSafeAreaAtEverySizeBesideABanner) {
  using adsim::admob::AdPosition;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  for (const bool mirrored : {false, true}) {
    for (const AdPosition where : {AdPosition::Top, AdPosition::Bottom}) {
      for (const glm::ivec2 size :
           {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(testing::Message()
                     << (mirrored ? "mirrored" : "default") << " layout, banner at the "
                     << (where == AdPosition::Top ? "top" : "bottom") << ", " << size.x << "x"
                     << size.y);
        GameWorld w;
        if (mirrored) {
          openMenuCustomization(w);
          ASSERT_TRUE(w.tap("btnLayoutMirror"));
          ASSERT_TRUE(w.tap("btnSave"));
          Prefs::set(kControlKeys[kJump].x, 1e30f);
          Prefs::set(kControlKeys[kJump].y, -1e30f);
          Prefs::set(kControlKeys[kZoom].y, kNaN);
        }
        const LayoutKeys stored = LayoutKeys::read();
        w.engine().setScreenSize(size.x, size.y);
        const auto banner = showBanner(where);
        w.startAt("GamePlay");
        w.seconds(0.5);  // the banner loads and shows
        ASSERT_GT(where == AdPosition::Top ? w.engine().bannerTop() : w.engine().bannerBottom(), 0)
            << "no banner shows";
        if (GameWorld::shown("btnCloseBriefing")) {
          ASSERT_TRUE(w.tap("btnCloseBriefing"));
        }
        w.frame();
        for (std::size_t i = 0; i < kControlKeys.size(); ++i) expectInsideSafeArea(w, realPath(i));
        if (mirrored) {
          // The stick is still on the right of the fire button; the damaged ones take a finger.
          EXPECT_GT(rectOf(w, realPath(kMovement)).min.x, rectOf(w, realPath(kFire)).max().x);
          EXPECT_TRUE(w.tap(object(w, realPath(kJump)).path()));
          EXPECT_TRUE(w.tap(object(w, realPath(kZoom)).path()));
        }
        ASSERT_TRUE(w.tap("btnPause"));
        ASSERT_TRUE(w.tap("btnSettings"));
        ASSERT_TRUE(w.tap("btnControls"));
        w.frame();
        for (std::size_t i = 0; i < kControlKeys.size(); ++i)
          expectInsideSafeArea(w, previewPath(i));
        EXPECT_EQ(LayoutKeys::read(), stored);
        if (mirrored) {
          // The damaged previews can be picked up and put somewhere sound.
          drag(w, previewPath(kJump), {640, 400});
          EXPECT_EQ(Prefs::get(kControlKeys[kJump].x), 640.0f);
          EXPECT_EQ(Prefs::get(kControlKeys[kJump].y), 400.0f);
        }
      }
    }
  }
}
