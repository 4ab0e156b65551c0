// Canvas, context, page events and the animation-frame loop.
#include "web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/haptics.h"
#include "engine/platform/platform.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl.h"
#include "engine/store/preference_store.h"
#include "web/web_audio_backend.h"
#include "web/web_keys.h"
#include "web/web_page.h"

namespace web {

namespace {

// Ties the game engine to a browser page: canvas size, pointer and key events, page hiding and the
// frame loop. The free callbacks get the host through their user pointer and turn DOM events into
// calls on it, except keys, which go straight to the active input system. open() has to succeed
// before attach(), because the renderer initialises against the context made current there, and
// run() or step() come after both. resized() sets the CSS, drawable and UI sizes together, and
// pointer() relies on them to convert positions.
constexpr const char* kCanvas = "#canvas";
// Lets the pagehide export at the end, which has no user pointer, find the host. Set in attach()
// and cleared by the destructor.
WebHost* gHost = nullptr;

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<WebHost*>(self)->resized();
  return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
  static_cast<WebHost*>(self)->resized();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  if (e->hidden) static_cast<WebHost*>(self)->pageHidden();
  return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebHost*>(self)->pageHidden();
  return EM_FALSE;
}

// Touch end and touch cancel both become Up, so a finger the browser takes away is not left held
// down.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  const engine::PointerAction action =
      type == EMSCRIPTEN_EVENT_TOUCHSTART  ? engine::PointerAction::Down
      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? engine::PointerAction::Move
                                           : engine::PointerAction::Up;
  // Each changed finger by its own identifier: the stick, the look pad and the buttons follow
  // their own fingers.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    // The mask keeps finger ids at zero or above, apart from the -1 that onMouse passes for the
    // mouse.
    static_cast<WebHost*>(self)->pointer(
        static_cast<int>(t.identifier & 0x7fffffff), action,
        {static_cast<float>(t.targetX), static_cast<float>(t.targetY)}, true, 0);
  }
  return EM_TRUE;  // no scrolling, no zoom, no mouse copies of the touches
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  const engine::PointerAction action =
      type == EMSCRIPTEN_EVENT_MOUSEDOWN ? engine::PointerAction::Down
      : type == EMSCRIPTEN_EVENT_MOUSEUP ? engine::PointerAction::Up
                                         : engine::PointerAction::Move;
  // The DOM numbers buttons left 0, middle 1, right 2, while the engine side gets right as 1 and
  // middle as 2. Other buttons become -1 and are left to the browser.
  const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
  if (button < 0) return EM_FALSE;
  static_cast<WebHost*>(self)->pointer(
      -1, action, {static_cast<float>(e->targetX), static_cast<float>(e->targetY)}, false, button);
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  // Auto-repeat is swallowed, so a held key queues one press until it is released.
  if (e->repeat) return EM_TRUE;
  const auto code = keyCodeFromDom(e->code);
  if (!code) return EM_FALSE;  // keys the game has no use for keep their browser meaning
  if (auto* input = engine::InputSystem::active())
    input->queueKey(*code, type == EMSCRIPTEN_EVENT_KEYDOWN);
  // Function keys keep their browser meaning too (reload, full screen, developer tools).
  const bool functionKey = e->code[0] == 'F' && e->code[1] >= '1' && e->code[1] <= '9';
  // Codes such as "F5" and "F12" match the test, while the letter F arrives as "KeyF" and does
  // not. A function key with an engine code is still queued above.
  return functionKey ? EM_FALSE : EM_TRUE;
}

}  // namespace

// Seconds are rounded to whole milliseconds: 0.05 becomes 50, and anything under half a
// millisecond becomes 0.
bool WebHaptics::vibrate(float, float seconds) {
  return velmora_web_vibrate(static_cast<int>(std::lround(seconds * 1000.0f))) != 0;
}

// The haptics device points at a member of this host, so it is withdrawn here, but only if no
// other device has replaced it since.
WebHost::~WebHost() {
  if (engine::Haptics::device() == &haptics_) engine::Haptics::setDevice(nullptr);
  if (gHost == this) gHost = nullptr;
  if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebHost::open(std::string& why, const std::string& fontCacheDir) {
  engine::FontAtlas::prepare(engine::FontAtlas::defaultFont(), fontCacheDir);
  EmscriptenWebGLContextAttributes attr;
  emscripten_webgl_init_context_attributes(&attr);
  attr.majorVersion = 2;
  attr.minorVersion = 0;
  attr.alpha = EM_FALSE;
  attr.depth = EM_TRUE;
  attr.antialias = EM_TRUE;
  attr.premultipliedAlpha = EM_FALSE;
  attr.preserveDrawingBuffer = EM_FALSE;
  attr.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attr);
  // Emscripten reports failure as zero or a negative value, so only positive handles are kept.
  if (ctx <= 0) {
    why = "this browser has no WebGL2";
    return false;
  }
  context_ = static_cast<int>(ctx);
  emscripten_webgl_make_context_current(ctx);
  return true;
}

// A 2532x1170 canvas has ratios 1.978 and 1.625. Dividing by the smaller gives 1558x720, so the UI
// area never falls below 1280x720 beyond rounding, and the longer side gains the extra room. The
// clamps keep an empty canvas from dividing by zero.
glm::ivec2 WebHost::uiSizeFor(glm::ivec2 drawable) {
  const glm::vec2 d = glm::max(glm::vec2(drawable), glm::vec2(1.0f));
  const float scale = std::min(d.x / kReferenceUi.x, d.y / kReferenceUi.y);
  return glm::max(glm::ivec2(glm::round(d / scale)), glm::ivec2(1));
}

void WebHost::resized() {
  double cw = 0.0, ch = 0.0;
  emscripten_get_element_css_size(kCanvas, &cw, &ch);
  // At least one pixel each way, because pointer() divides by this size.
  css_ = glm::max(glm::vec2(static_cast<float>(cw), static_cast<float>(ch)), glm::vec2(1.0f));
  // Browser zoom can push the ratio below 1; the canvas then still gets one pixel per CSS pixel.
  const double dpr = std::max(1.0, emscripten_get_device_pixel_ratio());
  drawable_ = glm::max(glm::ivec2(glm::round(glm::dvec2(cw, ch) * dpr)), glm::ivec2(1));
  emscripten_set_canvas_element_size(kCanvas, drawable_.x, drawable_.y);
  const glm::ivec2 ui = uiSizeFor(drawable_);
  ui_ = glm::vec2(ui);
  if (renderer_) renderer_->setDrawableSize(drawable_);
  if (engine_) engine_->setScreenSize(ui.x, ui.y);
}

bool WebHost::attach(engine::Engine& engine, std::string& why) {
  engine_ = &engine;
  gHost = this;
  auto renderer = std::make_unique<engine::Renderer>();
  if (!renderer->init(why)) return false;
  // The engine takes ownership; renderer_ is only a borrowed pointer into it.
  renderer_ = &engine.addSystem(std::move(renderer));
  // Runs once by hand, since the callbacks below fire only on later changes and the renderer needs
  // a size before its first frame.
  resized();
  // Every committed save goes on to the browser's persistent storage.
  if (auto* store = engine.system<engine::PreferenceStore>())
    store->setOnCommitted([] { velmora_web_sync_store(); });
  if (auto* audio = engine.system<engine::AudioSystem>())
    audio->setBackend(std::make_unique<WebAudioBackend>());
  // A new tab with no link back to the game; the address goes through as data, never as script.
  engine::Platform::setUrlOpener(
      [](const std::string& url) { return velmora_web_open_url(url.c_str()) != 0; });

  engine::Haptics::setDevice(&haptics_);

  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_resize_callback(window, this, EM_FALSE, &onResize);
  emscripten_set_orientationchange_callback(this, EM_FALSE, &onOrientation);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibility);
  emscripten_set_blur_callback(window, this, EM_FALSE, &onBlur);
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, &onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, &onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, &onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, &onTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, &onMouse);
  // Listens on the window, so a button released outside the canvas still reaches the game.
  emscripten_set_mouseup_callback(window, this, EM_FALSE, &onMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, &onMouse);
  emscripten_set_keydown_callback(window, this, EM_FALSE, &onKey);
  emscripten_set_keyup_callback(window, this, EM_FALSE, &onKey);
  return true;
}

// With an 844x390 CSS canvas and a 1558x720 UI, a tap at (211, 39) lands at (389.5, 648).
void WebHost::pointer(int id, engine::PointerAction action, glm::vec2 css, bool touch, int button) {
  if (!feedInput_) return;
  engine::InputSystem* input = engine::InputSystem::active();
  if (!input) return;
  // Page pixels (top-left origin) to UI units (bottom-left origin).
  const glm::vec2 p{css.x * ui_.x / css_.x, (css_.y - css.y) * ui_.y / css_.y};
  // Touches carry button 0 and browsers report 0 for mouse moves, so the filter sees those and the
  // left button, but not right or middle clicks.
  if (button == 0 && filter_ && filter_(p, action)) return;
  if (touch) {
    input->queueTouch(id, action, p.x, p.y);
  } else if (action == engine::PointerAction::Move) {
    input->queueMouseMove(p.x, p.y);
  } else {
    input->queueMouseButton(button, action == engine::PointerAction::Down, p.x, p.y);
  }
}

// Leaving a tab can raise blur, visibilitychange and pagehide together, so this may run several
// times in a row and the hidden handler must tolerate that.
void WebHost::pageHidden() {
  if (!engine_) return;
  // Pauses the game and flushes the store; then the file goes to persistent storage.
  if (hidden_) hidden_();
  engine_->notifyFocusLost();
  velmora_web_sync_store();
}

void WebHost::step(float dt) {
  const double began = emscripten_get_now();
  engine_->frame(dt);
  const double spent = emscripten_get_now() - began;
  // Asked after the frame has run, so the time is booked by the renderer's state at its end.
  if (renderer_->drawing()) {
    ++stats_.drawnFrames;
    stats_.drawnMs += spent;
  } else {
    ++stats_.quietFrames;
    stats_.quietMs += spent;
  }
  if (!firstFrameLogged_) {
    firstFrameLogged_ = true;
    engine::Log::info("WEB: first frame drawn " +
                      std::to_string(static_cast<int>(std::lround(velmora_web_page_ms()))) +
                      " ms after the page started loading");
  }
}

int WebHost::animationFrame(double now, void* self) {
  auto& host = *static_cast<WebHost*>(self);
  // Returning false ends the loop. A quit requested during a frame therefore takes effect at the
  // next callback.
  if (host.engine_->quitRequested()) return EM_FALSE;
  // A long stall (a hidden tab, a breakpoint) counts as one slow frame, not a jump.
  const double dt = host.lastFrame_ > 0.0 ? (now - host.lastFrame_) / 1000.0 : 1.0 / 60.0;
  host.lastFrame_ = now;
  // A five-second gap advances the game by 0.1 s, and two equal timestamps still give 0.0005 s, so
  // the step is never zero or negative.
  host.step(static_cast<float>(std::clamp(dt, 0.0005, 0.1)));
  return EM_TRUE;
}

void WebHost::run() {
  // Zero marks that no frame has run yet, which makes the first step 1/60 s.
  lastFrame_ = 0.0;
  emscripten_request_animation_frame_loop(&WebHost::animationFrame, this);
}

bool WebHost::screenshot(const std::string& file, std::string& why) {
  if (!renderer_ || !engine_) {
    why = "no canvas to capture";
    return false;
  }
  return renderer_->screenshot(*engine_, file, why);
}

}  // namespace web

// The page's pagehide handler.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_page_hidden() {
  if (web::gHost) web::gHost->pageHidden();
}
