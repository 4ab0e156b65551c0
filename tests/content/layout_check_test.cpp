// The layout check: every panel of every scene, opened through taps, at 16:9, 19.5:9 and 4:3,
// with a banner's strip taken and without a banner, and the front-end screens with the save notice
// up. On each screen it fails, naming the element, when a text does not fit its box (measured with
// the game's font), when two touch targets overlap, when a target is smaller than 44x44 units, or
// when a strip the banner or the notice takes covers a target; and, naming both, when two texts in
// sight run into each other (glyph by glyph), when a text puts ink on a button it is not part of,
// or when two panels are up one over the other.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/font_atlas.h"
#include "engine/render/ui_renderer.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/control_drag.h"
#include "game/controls/control_layout.h"
#include "game/frontend/save_notice.h"
#include "game/frontend/weapon_table.h"
#include "game/play/game_manager.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/admob/banner_view.h"
#include "kits/touch/touch_axes.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/gameplay_world.h"
#include "tests/support/test_banner.h"

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kMinTarget = 44.0f;
// The top strip a smart banner takes on a 720-unit-tall screen.
constexpr float kBannerStrip = 50.0f;
// What a text in a circle keeps clear of the circle's edge, in UI units (the outline of its
// letters, and a little air: a word that touches the rim reads as spilling out).
constexpr float kCirclePadding = 6.0f;
// What a button's caption keeps clear of each side of the button, in UI units.
constexpr float kCaptionPadding = 6.0f;
// Sub-unit slack for rounding in the layout.
constexpr float kSlack = 0.5f;

struct Aspect {
  const char* name;
  int width, height;
};
void PrintTo(const Aspect& a, std::ostream* os) {
  *os << a.name;
}
constexpr Aspect kAspects[] = {{"16:9", 1280, 720}, {"19.5:9", 1560, 720}, {"4:3", 960, 720}};

const engine::FontAtlas& font() {
  static engine::FontAtlas* atlas = [] {
    auto* a = new engine::FontAtlas;
    std::string why;
    if (!a->load(engine::FontAtlas::kDefaultFont, why)) ADD_FAILURE() << "no font: " << why;
    return a;
  }();
  return *atlas;
}

bool isUnder(const GameObject* g, const GameObject* ancestor) {
  for (; g; g = g->parent())
    if (g == ancestor) return true;
  return false;
}

// How many lines the font's greedy word wrap gives `text` in `width`, and whether any one line
// (a word that cannot be broken) is wider than it.
struct Wrapped {
  int lines = 0;
  float widest = 0.0f;
};
Wrapped wrap(std::string_view text, float size, float width) {
  const engine::FontAtlas& f = font();
  Wrapped out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view para = text.substr(start, end - start);
    std::string line;
    std::size_t i = 0;
    int lines = 0;
    while (i <= para.size()) {
      std::size_t space = para.find(' ', i);
      if (space == std::string_view::npos) space = para.size();
      const std::string word(para.substr(i, space - i));
      const std::string joined = line.empty() ? word : line + " " + word;
      if (!line.empty() && f.measure(joined, size) > width + kSlack) {
        out.widest = std::max(out.widest, f.measure(line, size));
        ++lines;
        line = word;
      } else {
        line = joined;
      }
      i = space + 1;
    }
    out.widest = std::max(out.widest, f.measure(line, size));
    out.lines += lines + 1;
    start = end + 1;
  }
  return out;
}

std::string describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.min.x << ", " << r.min.y << " " << r.size.x << "x" << r.size.y << ")";
  return s.str();
}

float overlap(const Rect& a, const Rect& b) {
  const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
  const glm::vec2 d = hi - lo;
  return d.x > kSlack && d.y > kSlack ? d.x * d.y : 0.0f;
}

// The radius of the circle `g` is drawn as (a round touch control, or the text that fills one),
// or 0 when it is not round.
float roundRadius(const GameObject& g, const Rect& r, glm::vec2 screen) {
  const GameObject* shape = &g;
  if (!g.getComponent<engine::Image>() && g.parent()) shape = g.parent();
  const auto* image = shape->getComponent<engine::Image>();
  const auto* rt = shape->getComponent<engine::RectTransform>();
  if (!image || !image->enabled() || !rt) return 0.0f;
  const Rect s = rt->screenRect();
  if (glm::any(glm::greaterThan(glm::abs(s.size - r.size), glm::vec2(kSlack)))) return 0.0f;
  const float radius = engine::UiRenderer::cornerRadius(s.size, screen);
  return radius + kSlack >= 0.5f * std::min(s.size.x, s.size.y) ? radius : 0.0f;
}

// Where `g` puts ink over what lies under it without taking taps: a visible picture that is not
// itself a target (a tip's box, a hint's panel), smaller than the screen (tints and flashes are
// meant to cover everything), or the lines of a text where its alignment places them in its box.
// Where the lines of a text lie in its box, as its alignment places them.
Rect textInk(const engine::Text& text, const Rect& r) {
  const float size = static_cast<float>(text.fontSize());
  const Wrapped w = wrap(text.text(), size, r.size.x);
  const glm::vec2 ink{std::min(w.widest, r.size.x),
                      std::min(static_cast<float>(w.lines) * font().lineHeight(size), r.size.y)};
  const int a = static_cast<int>(text.alignment());
  const float column = static_cast<float>(a % 3) * 0.5f;      // left, centre, right
  const float row = 1.0f - static_cast<float>(a / 3) * 0.5f;  // top, middle, bottom
  return Rect{r.min + (r.size - ink) * glm::vec2(column, row), ink};
}

// Where `g` puts ink over what lies under it without taking taps: a visible picture that is not
// itself a target (a tip's box, a hint's panel), smaller than the screen (tints and flashes are
// meant to cover everything), or the lines of a text. What lies on a panel that takes taps
// itself is the panel's: whether the panel hides a control is the targets' check.
std::optional<Rect> overlayInk(const GameObject& g, const Rect& r, glm::vec2 screen) {
  if (r.size.x >= screen.x - 1.0f && r.size.y >= screen.y - 1.0f) return std::nullopt;
  for (const GameObject* up = g.parent(); up; up = up->parent())
    if (const auto* panel = up->getComponent<engine::Image>();
        panel && panel->enabled() && panel->raycastTarget())
      return std::nullopt;
  const auto* image = g.getComponent<engine::Image>();
  if (image && image->enabled() && image->raycastTarget()) return std::nullopt;
  if (image && image->enabled() && image->color().a > 0.05f) return r;
  const auto* text = g.getComponent<engine::Text>();
  if (!text || !text->enabled() || text->text().empty()) return std::nullopt;
  return textInk(*text, r);
}

// The order in which the UI is drawn (as the UI renderer walks it): root canvases by sort order,
// each tree depth first. What comes later is drawn over what came before.
std::unordered_map<const GameObject*, int> drawOrder() {
  std::vector<const engine::Canvas*> canvases;
  for (const engine::Ref<engine::Canvas>& ref : engine::Canvas::enabledCanvases())
    if (const engine::Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRoot())
      canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto* a, const auto* b) { return a->sortOrder() < b->sortOrder(); });
  std::unordered_map<const GameObject*, int> order;
  std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
    order.emplace(&g, static_cast<int>(order.size()));
    for (const GameObject* child : g.children()) walk(*child);
  };
  for (const engine::Canvas* c : canvases) walk(c->gameObject());
  return order;
}

// The glyph boxes of a text as the renderer places them, less the distance field's margin
// round each glyph: the ink itself, not the text's rect.
std::vector<Rect> glyphBoxes(const engine::Text& text, const Rect& r) {
  std::vector<engine::FontAtlas::Quad> quads;
  const float size = static_cast<float>(text.fontSize());
  font().layout(text.text(), size, r, text.alignment(), quads);
  const float margin =
      static_cast<float>(engine::FontAtlas::kSpread) * size / engine::FontAtlas::kBakeSize;
  std::vector<Rect> boxes;
  for (const engine::FontAtlas::Quad& q : quads) {
    const glm::vec2 s = q.rect.size - glm::vec2(2.0f * margin);
    if (s.x > 0.0f && s.y > 0.0f) boxes.push_back(Rect{q.rect.min + glm::vec2(margin), s});
  }
  return boxes;
}

Rect bounds(const std::vector<Rect>& boxes) {
  glm::vec2 lo = boxes.front().min, hi = boxes.front().max();
  for (const Rect& b : boxes) {
    lo = glm::min(lo, b.min);
    hi = glm::max(hi, b.max());
  }
  return Rect{lo, hi - lo};
}

bool contains(const Rect& outer, const Rect& inner) {
  return glm::all(glm::lessThanEqual(outer.min, inner.min + kSlack)) &&
         glm::all(glm::greaterThanEqual(outer.max(), inner.max() - kSlack));
}

// Whether any glyph of `boxes` puts ink on `r`.
bool inks(const std::vector<Rect>& boxes, const Rect& r) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& b) { return overlap(b, r) > 0; });
}

struct SeenText {
  GameObject* g;
  std::vector<Rect> glyphs;
  Rect ink;  // the box round them
};

// What the panels show as a player sees it: the texts drawn in front of the topmost full-screen
// panel (a modal backdrop dims what lies behind it out of play), less their glyphs that an opaque
// picture drawn after them hides. Fails when two such texts run into each other, when one puts
// ink on a target it is not part of, and when two panels holding targets are up at once, one
// over the other (a menu left open under the one opened from it).
template <class DrawnAt>
std::vector<std::string> panelFindings(engine::Engine& e, glm::vec2 screen,
                                       const std::vector<std::pair<GameObject*, Rect>>& targets,
                                       const DrawnAt& drawnAt) {
  std::vector<std::string> out;
  std::vector<SeenText> texts;
  std::vector<std::pair<const GameObject*, Rect>> opaque, catchers;
  std::vector<const GameObject*> buttons;
  int modal = -1;
  // A backdrop covers what the banner's and the notice's strips leave of the screen.
  const glm::vec2 room{screen.x, screen.y - static_cast<float>(e.stripsTop() + e.stripsBottom())};
  e.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy() || drawnAt(&g) < 0) return;
    const auto* rt = g.getComponent<engine::RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    if (const auto* b = g.getComponent<engine::Button>(); b && b->enabled()) buttons.push_back(&g);
    if (const auto* image = g.getComponent<engine::Image>(); image && image->enabled()) {
      if (image->color().a >= 0.95f) opaque.emplace_back(&g, r);
      if (image->raycastTarget()) {
        catchers.emplace_back(&g, r);
        if (r.size.x >= room.x - 1.0f && r.size.y >= room.y - 1.0f)
          modal = std::max(modal, drawnAt(&g));
      }
    }
    if (const auto* t = g.getComponent<engine::Text>(); t && t->enabled() && !t->text().empty()) {
      std::vector<Rect> glyphs = glyphBoxes(*t, r);
      if (!glyphs.empty()) {
        const Rect ink = bounds(glyphs);
        texts.push_back({&g, std::move(glyphs), ink});
      }
    }
  });
  // Whether an opaque picture drawn after `order` hides `r`, other than what `owner` lies on.
  const auto hidden = [&](const Rect& r, int order, const GameObject* owner) {
    return std::any_of(opaque.begin(), opaque.end(), [&](const auto& o) {
      return drawnAt(o.first) > order && !isUnder(owner, o.first) && contains(o.second, r);
    });
  };
  std::erase_if(texts, [&](SeenText& t) {
    if (drawnAt(t.g) < modal) return true;
    std::erase_if(t.glyphs, [&](const Rect& r) { return hidden(r, drawnAt(t.g), t.g); });
    if (t.glyphs.empty()) return true;
    t.ink = bounds(t.glyphs);
    return false;
  });
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const SeenText& a = texts[i];
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const SeenText& b = texts[j];
      if (overlap(a.ink, b.ink) <= 0.0f) continue;
      if (std::any_of(a.glyphs.begin(), a.glyphs.end(),
                      [&](const Rect& g) { return inks(b.glyphs, g); }))
        out.push_back(a.g->path() + " " + describe(a.ink) + " runs into " + b.g->path() + " " +
                      describe(b.ink));
    }
    // Only where the button shows: a glyph on a panel drawn opaque over part of it is not on it.
    for (const auto& [g, q] : targets) {
      if (isUnder(a.g, g) || isUnder(g, a.g)) continue;
      if (std::any_of(a.glyphs.begin(), a.glyphs.end(), [&, g = g, q = q](const Rect& r) {
            return overlap(r, q) > 0.0f && !hidden(r, drawnAt(g), g);
          }))
        out.push_back(a.g->path() + " " + describe(a.ink) + " runs into the button " + g->path() +
                      " " + describe(q));
    }
  }
  // A panel: a picture that catches pointers and holds buttons, reachable or hidden under
  // another panel; only the outermost of nested ones.
  std::vector<std::pair<const GameObject*, Rect>> panels;
  for (const auto& [p, r] : catchers) {
    const bool holds = std::any_of(buttons.begin(), buttons.end(),
                                   [&](const GameObject* b) { return b != p && isUnder(b, p); });
    if (holds) panels.emplace_back(p, r);
  }
  std::erase_if(panels, [&](const auto& p) {
    return std::any_of(panels.begin(), panels.end(), [&](const auto& q) {
      return q.first != p.first && isUnder(p.first, q.first);
    });
  });
  for (std::size_t i = 0; i < panels.size(); ++i)
    for (std::size_t j = i + 1; j < panels.size(); ++j)
      if (overlap(panels[i].second, panels[j].second) > 0.0f)
        out.push_back(panels[i].first->path() + " " + describe(panels[i].second) + " and " +
                      panels[j].first->path() + " " + describe(panels[j].second) +
                      " are up at once, one over the other");
  return out;
}

// Every finding on the screen as it is now.
std::vector<std::string> findings(engine::Engine& e) {
  std::vector<std::string> out;
  engine::EventSystem* events = engine::EventSystem::active();
  if (!events) return {"no UI event system"};
  const glm::vec2 screen{static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  // What the banner and the save notice take along the top and the bottom edges.
  const float top = static_cast<float>(e.stripsTop()),
              bottom = static_cast<float>(e.stripsBottom());
  const Rect strips[] = {{{0.0f, screen.y - top}, {screen.x, top}},
                         {{0.0f, 0.0f}, {screen.x, bottom}}};
  std::vector<std::pair<GameObject*, Rect>> targets, overlays;
  e.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    const auto* rt = g.getComponent<engine::RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    if (const auto* t = g.getComponent<engine::Text>(); t && t->enabled() && !t->text().empty()) {
      const float size = static_cast<float>(t->fontSize());
      const Wrapped w = wrap(t->text(), size, r.size.x);
      const float height = static_cast<float>(w.lines) * font().lineHeight(size);
      if (w.widest > r.size.x + kSlack || height > r.size.y + kSlack)
        out.push_back(g.path() + ": \"" + t->text() + "\" needs " + std::to_string(w.widest) + "x" +
                      std::to_string(height) + " in " + describe(r));
      // A button's caption keeps clear of the button's sides: a word that touches them reads as
      // running out of it.
      if (const GameObject* up = g.parent(); up && up->getComponent<engine::Button>() &&
                                             w.widest > r.size.x - 2.0f * kCaptionPadding + kSlack)
        out.push_back(g.path() + ": \"" + t->text() + "\" needs " + std::to_string(w.widest) +
                      " and touches the sides of its button, " + std::to_string(r.size.x) +
                      " wide");
      // In a circle, the block of lines must fit inside it, corners and all, clear of the rim.
      if (const float radius = roundRadius(g, r, screen); radius > 0.0f) {
        const float halfW = 0.5f * w.widest, halfH = 0.5f * height;
        const float room = radius - kCirclePadding + kSlack;
        if (halfW * halfW + halfH * halfH > room * room)
          out.push_back(g.path() + ": \"" + t->text() + "\" needs " + std::to_string(w.widest) +
                        "x" + std::to_string(height) + " and spills out of its circle of radius " +
                        std::to_string(radius));
      }
    }
    if (events->elementAt(r.center()) == &g)
      targets.emplace_back(&g, r);
    else if (const auto ink = overlayInk(g, r, screen))
      overlays.emplace_back(&g, *ink);
  });
  const auto order = drawOrder();
  const auto drawnAt = [&](const GameObject* g) {
    const auto it = order.find(g);
    return it == order.end() ? -1 : it->second;
  };
  std::erase_if(overlays, [&](const auto& o) { return drawnAt(o.first) < 0; });
  // A message or label off the panels drawn over a control hides it (the hint over DROP and
  // PICK UP).
  for (const auto& [o, r] : overlays)
    for (const auto& [g, q] : targets)
      if (!isUnder(o, g) && !isUnder(g, o) && drawnAt(o) > drawnAt(g) && overlap(r, q) > 0.0f)
        out.push_back(o->path() + " " + describe(r) + " covers the target " + g->path() + " " +
                      describe(q));
  for (std::string& f : panelFindings(e, screen, targets, drawnAt)) out.push_back(std::move(f));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const auto& [g, r] = targets[i];
    if (r.size.x + kSlack < kMinTarget || r.size.y + kSlack < kMinTarget)
      out.push_back(g->path() + ": a target of " + describe(r) + " is under 44x44");
    for (const Rect& strip : strips)
      if (overlap(r, strip) > 0.0f)
        out.push_back(g->path() + " " + describe(r) + ": under the strip " + describe(strip));
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const auto& [h, q] = targets[j];
      if (isUnder(g, h) || isUnder(h, g)) continue;
      if (overlap(r, q) > 0.0f)
        out.push_back(g->path() + " " + describe(r) + " overlaps " + h->path() + " " + describe(q));
    }
  }
  return out;
}

// A screen reached from a scene's start through taps (or calls, for the end of a level).
struct Screen {
  std::string scene;
  std::vector<std::string> taps;
  std::function<void(testing_support::GamePlayWorld&)> then = nullptr;

  std::string name() const {
    std::string n = scene;
    for (const std::string& t : taps) n += " > " + t;
    return n;
  }
  // Taps its way there from the scene's start; false when a tap found nothing to press.
  bool reach(testing_support::GamePlayWorld& world) const {
    for (const std::string& t : taps) {
      if (!world.tap(t)) return false;
      world.frames(2);
    }
    return true;
  }
};

std::vector<Screen> screens() {
  auto gm = [] { return game::GameManager::instance.get(); };
  return {
      {"MainMenu", {}},
      {"MainMenu", {"btnWeapons"}},
      {"MainMenu", {"btnSettings"}},
      {"MainMenu", {"btnSettings", "settingPanel/Card/btnControls"}},
      {"MainMenu", {"btnExit"}},
      {"LevelSelection", {}},
      {"LoadingScene", {}},
      {"GamePlay", {}},
      {"GamePlay", {"btnCloseBriefing"}},
      {"GamePlay", {"btnCloseBriefing", "btnPause"}},
      {"GamePlay", {"btnCloseBriefing", "btnPause", "pnPause/btnSettings"}},
      {"GamePlay", {"btnCloseBriefing", "btnPause", "pnPause/btnSettings", "btnControls"}},
      {"GamePlay", {"btnCloseBriefing"}, [gm](auto&) { gm()->LevelComplete(); }},
      {"GamePlay", {"btnCloseBriefing"}, [gm](auto&) { gm()->GameOver(); }},
      // The hint, in the tips' box, after the banner.
      {"GamePlay", {"btnCloseBriefing"}, [](auto& world) { world.seconds(1.0); }},
  };
}

// A smart banner at the top for the whole run (the ad simulation filling every load at once): the
// screens must lay out below it. Keep the view alive while the screens are checked.
std::shared_ptr<adsim::admob::BannerView> showBanner(testing_support::GamePlayWorld& world) {
  return testing_support::showBanner(world.engine(), "layout", adsim::admob::AdPosition::Top);
}

// Each screen at each aspect, with the banner's strip taken and without a banner.
class LayoutCheck : public ::testing::TestWithParam<std::tuple<Aspect, bool>> {
 protected:
  const Aspect& aspect() const { return std::get<0>(GetParam()); }
  bool withBanner() const { return std::get<1>(GetParam()); }
  // The world at this aspect, with the banner up for the whole run where it is wanted (the
  // view returned keeps it up; it goes before the world does).
  [[nodiscard]] std::shared_ptr<adsim::admob::BannerView> setUp(
      testing_support::GamePlayWorld& world) const {
    world.engine().setScreenSize(aspect().width, aspect().height);
    return withBanner() ? showBanner(world) : nullptr;
  }
  // After the banner had the time to load and show.
  void expectBanner(testing_support::GamePlayWorld& world) {
    ASSERT_EQ(world.engine().bannerTop(), withBanner() ? static_cast<int>(kBannerStrip) : 0)
        << (withBanner() ? "no banner shows" : "a banner shows");
  }
};

TEST_P(LayoutCheck, EveryPanelOfEverySceneFitsItsTextsAndTargets) {
  for (const Screen& s : screens()) {
    std::string name = s.name();
    if (s.then) name += " > end";
    SCOPED_TRACE(name);
    testing_support::GamePlayWorld world;
    const auto banner = setUp(world);
    // The widest every coin display reads: the largest balance a credit saturates at.
    game::Preferences::Instance().setScore(std::numeric_limits<int>::max());
    if (s.scene == "GamePlay")
      world.play(1);
    else
      world.startAt(s.scene);
    world.frames(2);
    world.seconds(0.5);  // the banner loads and shows
    expectBanner(world);
    const bool reached = s.reach(world);
    if (!reached) continue;
    if (s.then) {
      s.then(world);
      world.frames(3);
    }
    for (const std::string& f : findings(world.engine())) ADD_FAILURE() << name << ": " << f;
  }
}

// The save notice up on every front-end screen that shows it (another program holds the store at
// start, so saved progress cannot be read): it takes a strip of its own, beside the banner's where
// one shows, and the screens lay their buttons out in what the strips leave.
TEST_P(LayoutCheck, EveryFrontEndScreenKeepsClearOfTheSaveNotice) {
  const auto shown = [] {
    const GameObject* text = GameObject::find("SaveNoticeCanvas/SaveNotice");
    return text && text->activeInHierarchy();
  };
  for (const Screen& s : screens()) {
    if (s.scene != "MainMenu" && s.scene != "LevelSelection") continue;
    const std::string name = s.name();
    SCOPED_TRACE(name);
    support::FaultVfs faults;
    faults.failLocks(SQLITE_BUSY);
    testing_support::GamePlayWorld world;
    const auto banner = setUp(world);
    world.startAt(s.scene);
    for (int i = 0; i < 100 && !shown(); ++i) world.frame();
    world.frames(2);
    world.seconds(0.5);  // the banner loads and shows
    expectBanner(world);
    const bool reached = s.reach(world);
    ASSERT_TRUE(reached) << name << ": a tap found nothing to press";
    ASSERT_TRUE(shown()) << name << ": the save notice does not show";
    for (const std::string& f : findings(world.engine())) ADD_FAILURE() << name << ": " << f;
    faults.heal();
  }
}

// Every tip of the first level, one at a time as they come, in the words of the touch screen, of
// the keys and mouse and of a gamepad (the tips share one box, once the banner and the hint have
// gone).
TEST_P(LayoutCheck, EveryTipFitsInTheWordsOfEveryInput) {
  testing_support::GamePlayWorld world;
  const auto banner = setUp(world);
  world.play(1);
  world.frames(2);
  ASSERT_TRUE(world.tap("btnCloseBriefing"));
  world.seconds(5.0);
  GameObject* holder = GameObject::find("tutorials");
  ASSERT_NE(holder, nullptr) << "no tip came up";
  expectBanner(world);
  constexpr std::pair<touch::InputKind, const char*> kInputs[] = {
      {touch::InputKind::Touch, " (touch)"},
      {touch::InputKind::Desktop, " (desktop)"},
      {touch::InputKind::Pad, " (pad)"}};
  for (const auto& [kind, wording] : kInputs) {
    world.engine().system<touch::TouchAxes>()->setInputKind(kind);
    const std::vector<GameObject*> tips = holder->children();
    for (GameObject* tip : tips) {
      for (GameObject* other : tips) other->setActive(other == tip);
      world.frame();
      for (const std::string& f : findings(world.engine()))
        ADD_FAILURE() << tip->name() << wording << ": " << f;
    }
  }
}

// Every level's card on the level selection, each chosen through its button with all levels open.
TEST_P(LayoutCheck, EveryLevelsCardFits) {
  testing_support::GamePlayWorld world;
  const auto banner = setUp(world);
  game::Preferences::Instance().setLevelUnlock(40);
  world.startAt("LevelSelection");
  world.seconds(0.5);
  expectBanner(world);
  for (int level = 1; level <= 40; ++level) {
    const std::string button = "level" + std::to_string(level);
    ASSERT_TRUE(world.tap(button));
    world.frame();
    for (const std::string& f : findings(world.engine())) ADD_FAILURE() << button << ": " << f;
  }
}

// Every weapon's card in the armory, each shown through its tab, first with none bought and then
// with all of them owned (BUY and OWNED take the same place).
TEST_P(LayoutCheck, EveryWeaponsCardFitsBoughtOrNot) {
  for (const bool owned : {false, true}) {
    testing_support::GamePlayWorld world;
    const auto banner = setUp(world);
    for (const game::WeaponInfo& w : game::kWeapons)
      if (w.forSale()) engine::Prefs::set(w.key, owned ? 1 : 0);
    world.startAt("MainMenu");
    world.seconds(0.5);
    expectBanner(world);
    ASSERT_TRUE(world.tap("btnWeapons"));
    for (const game::WeaponInfo& w : game::kWeapons) {
      const std::string tab = "btnTab" + std::string(w.field);
      ASSERT_TRUE(world.tap(tab));
      world.frame();
      for (const std::string& f : findings(world.engine()))
        ADD_FAILURE() << tab << (owned ? " (owned)" : " (for sale)") << ": " << f;
    }
  }
}

// Every level's briefing as play starts, and the last level's end, which says the game is
// complete.
TEST_P(LayoutCheck, EveryBriefingAndTheGamesEndFit) {
  for (int level = 1; level <= 40; ++level) {
    testing_support::GamePlayWorld world;
    const auto banner = setUp(world);
    world.play(level);
    world.frames(2);
    world.seconds(0.5);
    expectBanner(world);
    const std::string name = "level " + std::to_string(level);
    for (const std::string& f : findings(world.engine())) ADD_FAILURE() << name << ": " << f;
    if (level != 40) continue;
    ASSERT_TRUE(world.tap("btnCloseBriefing"));
    game::GameManager::instance.get()->LevelComplete();
    world.frames(3);
    for (const std::string& f : findings(world.engine()))
      ADD_FAILURE() << name << " complete: " << f;
  }
}

// The touch controls, family by family (the real ones of the heads-up display, the previews of
// a customization panel): every control of a family whose panel shows, hidden ones too (the
// weapon's controls come with the weapon), so one standing over another's middle is not missed.
// Each lies inside the safe area, at least 44x44, clear of every other control; its caption's
// lines stay inside it and off the other controls.
std::vector<std::string> controlFindings() {
  std::vector<std::string> out;
  const engine::Rect safe = game::layoutSafeArea();
  struct Control {
    const GameObject* object;
    Rect rect;
    std::optional<Rect> caption;
  };
  std::vector<Control> families[2];
  bool shown[2] = {false, false};
  engine::Engine::current().forEachComponent([&](engine::Component& c) {
    auto* layout = dynamic_cast<game::ControlLayout*>(&c);
    const GameObject* g = layout ? layout->target().get() : nullptr;
    const auto* rt = g ? g->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    const int family = dynamic_cast<game::ControlDrag*>(layout) ? 1 : 0;
    // A hidden control's own hierarchy may be off; its panel is what must show.
    const GameObject* panel = family == 1 ? g->parent() : g;
    while (family == 0 && panel->parent() && !panel->getComponent<engine::Canvas>())
      panel = panel->parent();
    if (!panel || !panel->activeInHierarchy()) return;
    shown[family] = shown[family] || g->activeInHierarchy();
    Control control{g, rt->screenRect(), std::nullopt};
    for (const GameObject* child : g->children())
      if (const auto* t = child->getComponent<engine::Text>(); t && !t->text().empty()) {
        const float size = static_cast<float>(t->fontSize());
        const Wrapped w = wrap(t->text(), size, control.rect.size.x);
        const glm::vec2 ink{w.widest, static_cast<float>(w.lines) * font().lineHeight(size)};
        control.caption = Rect{control.rect.center() - 0.5f * ink, ink};
      }
    families[family].push_back(control);
  });
  for (int f = 0; f < 2; ++f) {
    if (!shown[f]) continue;
    const auto& controls = families[f];
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const Control& a = controls[i];
      const std::string name = a.object->path() + " " + describe(a.rect);
      if (a.rect.size.x + kSlack < kMinTarget || a.rect.size.y + kSlack < kMinTarget)
        out.push_back(name + " is under 44x44");
      if (a.rect.min.x + kSlack < safe.min.x || a.rect.min.y + kSlack < safe.min.y ||
          a.rect.max().x > safe.max().x + kSlack || a.rect.max().y > safe.max().y + kSlack)
        out.push_back(name + " is outside the safe area " + describe(safe));
      if (a.caption && (a.caption->size.x > a.rect.size.x + kSlack ||
                        a.caption->size.y > a.rect.size.y + kSlack))
        out.push_back(name + ": its caption " + describe(*a.caption) + " runs out of it");
      for (std::size_t j = 0; j < controls.size(); ++j) {
        if (j == i) continue;
        const Control& b = controls[j];
        const std::string other = b.object->path() + " " + describe(b.rect);
        if (j > i && overlap(a.rect, b.rect) > 0.0f) out.push_back(name + " overlaps " + other);
        if (a.caption && overlap(*a.caption, b.rect) > 0.0f)
          out.push_back(name + ": its caption " + describe(*a.caption) + " runs into " + other);
      }
    }
  }
  return out;
}

struct ControlCase {
  Aspect aspect;
  bool banner, mirrored;
  float scale;
};

std::string caseName(const ControlCase& c) {
  std::ostringstream s;
  s << c.aspect.name << (c.banner ? " banner" : " no banner")
    << (c.mirrored ? " mirrored" : " default") << " at " << c.scale * 100.0f << "%";
  return s.str();
}

// The three places the controls show, reached through taps: the main menu's customization panel
// (where the mirrored layout is made, with its own button), the play scene's heads-up display and
// the play scene's customization panel.
void checkControls(const ControlCase& c) {
  const std::string name = caseName(c);
  SCOPED_TRACE(name);
  testing_support::GamePlayWorld world;
  world.engine().setScreenSize(c.aspect.width, c.aspect.height);
  std::shared_ptr<adsim::admob::BannerView> banner;
  if (c.banner) banner = showBanner(world);
  engine::Prefs::set(game::kLayoutScale, c.scale);
  world.startAt("MainMenu");
  world.frames(2);
  world.seconds(0.5);  // the banner loads and shows
  ASSERT_EQ(world.engine().bannerTop(), c.banner ? static_cast<int>(kBannerStrip) : 0);
  for (const char* t : {"btnSettings", "settingPanel/Card/btnControls"}) {
    ASSERT_TRUE(world.tap(t));
    world.frames(2);
  }
  if (c.mirrored) {
    ASSERT_TRUE(world.tap("btnLayoutMirror"));
    world.frames(2);
  }
  for (const std::string& f : controlFindings()) ADD_FAILURE() << name << ", menu panel: " << f;
  world.play(1);
  world.frames(2);
  ASSERT_TRUE(world.tap("btnCloseBriefing"));
  world.frames(2);
  for (const std::string& f : controlFindings()) ADD_FAILURE() << name << ", in play: " << f;
  for (const char* t : {"btnPause", "pnPause/btnSettings", "btnControls"}) {
    ASSERT_TRUE(world.tap(t));
    world.frames(2);
  }
  for (const std::string& f : controlFindings()) ADD_FAILURE() << name << ", play panel: " << f;
  // At their own size or smaller the controls fit as they are on every screen: nothing was shrunk
  // or moved.
  if (c.scale <= 1.0f) {
    for (const std::string& line : world.log().texts())
      EXPECT_EQ(line.rfind("CONTROLS:", 0), std::string::npos) << name << ": " << line;
  }
}

int linesStartingWith(const testing_support::GamePlayWorld& world, std::string_view start) {
  int n = 0;
  for (const std::string& line : const_cast<testing_support::GamePlayWorld&>(world).log().texts())
    n += line.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

// At 200% on a small screen the controls cannot all keep their places without overlapping: they
// are shown at the largest size that fits (every control the same factor, so the layout keeps
// its look), each takes its own tap, the stored size stays as the player set it, and each family
// says so in one line.
TEST(ControlLayoutCheckAtDoubleSize, ShownAtTheLargestSizeThatFitsWithEveryControlReachable) {
  testing_support::GamePlayWorld world;
  world.engine().setScreenSize(960, 720);
  auto banner = showBanner(world);
  engine::Prefs::set(game::kLayoutScale, 2.0f);
  world.startAt("MainMenu");
  world.frames(2);
  world.seconds(0.5);
  ASSERT_EQ(world.engine().bannerTop(), static_cast<int>(kBannerStrip));
  for (const char* t : {"btnSettings", "settingPanel/Card/btnControls"}) {
    ASSERT_TRUE(world.tap(t));
    world.frames(2);
  }
  EXPECT_TRUE(controlFindings().empty());
  const glm::vec2 fire =
      world.object("customizationPanel/Fire").getComponent<engine::RectTransform>()->size();
  const glm::vec2 jump =
      world.object("customizationPanel/Jump").getComponent<engine::RectTransform>()->size();
  const float shown = fire.x / 160.0f;
  EXPECT_GT(shown, 1.0f) << "shrunk further than it needs";
  EXPECT_LT(shown, 2.0f);
  EXPECT_FLOAT_EQ(jump.x / 100.0f, shown) << "one factor for every control";
  EXPECT_FLOAT_EQ(engine::Prefs::get(game::kLayoutScale), 2.0f) << "the stored size is kept";
  EXPECT_EQ(
      linesStartingWith(world,
                        "CONTROLS: the previews do not fit the 960x670 at (0, 0) safe area at "
                        "200% size; shown at "),
      1);
  // A finger on any preview's middle lands on that preview (what a drag of it starts with).
  for (const game::ControlKeys& k : game::kControlKeys) {
    GameObject& preview = world.object("customizationPanel/" + std::string(k.control));
    const Rect r = preview.getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(isUnder(engine::EventSystem::active()->hitTest(r.center()), &preview)) << k.control;
  }
  world.frames(2);
  EXPECT_EQ(linesStartingWith(world, "CONTROLS: the previews"), 1) << "one line, not one a frame";

  world.play(1);
  world.frames(2);
  ASSERT_TRUE(world.tap("btnCloseBriefing"));
  world.seconds(1.0);
  EXPECT_TRUE(controlFindings().empty());
  EXPECT_EQ(
      linesStartingWith(world,
                        "CONTROLS: the controls do not fit the 960x670 at (0, 0) safe area at "
                        "200% size; shown at "),
      1);
  EXPECT_FLOAT_EQ(
      world.object("pnGamePlay/moveJoystick/Jump").getComponent<engine::RectTransform>()->size().x,
      jump.x)
      << "the real controls are shown at the size of their previews";
  // A larger screen has room for more: the size grows back towards the stored one.
  world.engine().setScreenSize(1560, 720);
  world.frames(2);
  EXPECT_TRUE(controlFindings().empty());
  EXPECT_GE(
      world.object("pnGamePlay/moveJoystick/Jump").getComponent<engine::RectTransform>()->size().x,
      jump.x);
  EXPECT_EQ(linesStartingWith(world, "CONTROLS: the controls"), 1);
}

class ControlLayoutCheck : public ::testing::TestWithParam<Aspect> {};

TEST_P(ControlLayoutCheck, NoControlOverlapsAnotherWithOrWithoutBannerMirroredOrNotAtEverySize) {
  for (bool banner : {false, true})
    for (bool mirrored : {false, true})
      for (float scale : {0.5f, 1.0f, 2.0f}) checkControls({GetParam(), banner, mirrored, scale});
}

INSTANTIATE_TEST_SUITE_P(Aspects, LayoutCheck,
                         ::testing::Combine(::testing::ValuesIn(kAspects), ::testing::Bool()),
                         [](const auto& p) {
                           std::string n = std::get<0>(p.param).name;
                           std::replace(n.begin(), n.end(), ':', 'x');
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n + (std::get<1>(p.param) ? "_banner" : "_noBanner");
                         });

INSTANTIATE_TEST_SUITE_P(Aspects, ControlLayoutCheck, ::testing::ValuesIn(kAspects),
                         [](const auto& p) {
                           std::string n = p.param.name;
                           std::replace(n.begin(), n.end(), ':', 'x');
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

}  // namespace
