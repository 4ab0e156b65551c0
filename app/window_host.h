// The game in a window: SDL video with an OpenGL 3.3 core context (vsync, resizable or full
// screen), the renderer, the sound device, and the run loop that turns window events into engine
// input (keys, mouse, fingers and gamepads) and draws a frame per display refresh.
//
// UI scale. The game's screens are laid out for a 1280x720 screen; the engine's screen is the
// window's drawable scaled so that the smaller of its two ratios to that size is 1 (a 1920x1080
// window is a 1280x720 UI drawn 1.5 times larger, a 2400x1080 phone is 1600x720). Anchors then
// place everything on screens of any shape, and text stays readable on small and dense screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/window_gamepad.h"
#include "app/window_input.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool visible = true;
  std::string title = "Velmora Strike";
  // Where the baked font atlas is kept between starts (the data folder); empty: baked each start.
  std::filesystem::path fontCacheDir;
};

class WindowHost {
 public:
  static constexpr glm::vec2 kReferenceUi{1280.0f, 720.0f};
  // The run loop's pace when the display does not sync the swaps.
  static constexpr int kUnsyncedFps = 120;
  // What the window shows before the first scene is drawn: the front-end's backdrop colour.
  static constexpr glm::vec3 kBackdrop{0.05f, 0.07f, 0.10f};

  explicit WindowHost(WindowOptions options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window and its GL context. False, with the reason (no display, no GL 3.3).
  bool open(std::string& why);
  // The engine's screen for a drawable of this size (see the top of this file).
  static glm::ivec2 uiSizeFor(glm::ivec2 drawable);
  glm::ivec2 drawableSize() const;
  SDL_Window* sdlWindow() const { return window_; }

  // Connects an engine: renderer (last system), screen size, the sound device, the ad overlays,
  // the screen-sleep setting. False, with the reason, when the renderer cannot start.
  bool attach(engine::Engine& engine, std::string& why);
  engine::Renderer& renderer() { return *renderer_; }

  // Handles pending window events. Input goes to the game only when `feedInput` (a script run
  // ignores the real mouse). Quit and resize are always handled.
  void pumpEvents(bool feedInput);
  // The mouse grabbed for looking (Tab); let go when the in-play controls leave the screen.
  bool pointerCaptured() const { return input_.pointerCaptured(); }
  // One engine frame of `dt` seconds, drawn and shown. False when the frame was the one on the
  // screen again and was not presented.
  bool step(float dt);
  // Real-time loop until the game quits or the window closes (or a limit is reached).
  void run(std::optional<long> frameLimit, std::optional<double> seconds);
  // Draws the current frame again and writes it as a PNG.
  bool screenshot(const std::string& file, std::string& why);

  // Seconds from the process's start to the first frame shown (the backdrop, as soon as the
  // context is up; 0 before it), and to the first frame of a scene shown (0 before it).
  double firstFrameSeconds() const { return firstFrame_; }
  double firstSceneSeconds() const { return firstScene_; }

 private:
  void resized();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  engine::Engine* engine_ = nullptr;
  engine::Renderer* renderer_ = nullptr;
  WindowInput input_;
  WindowGamepad gamepad_;
  double firstFrame_ = 0.0;
  double firstScene_ = 0.0;
  // Frames that are the one on the screen again (a still menu) are not presented, until something
  // changes or the window system asks for the window to be shown again.
  bool mustPresent_ = true;
  // A present keeps the drawable as it was (a copy, not a flip): found by the first present.
  bool presentKeeps_ = false;
};

// Seconds since the process started (from the kernel's process start time).
double secondsSinceProcessStart();

}  // namespace app
