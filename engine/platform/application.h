// The application as a whole: quitting. A quit is a request; the run loop stops after the
// current frame (Engine::quitRequested), so tests can see that it was asked for.
#pragma once

namespace engine {

class Application {
 public:
  // Asks the running engine to stop after this frame; without an engine it does nothing.
  static void quit();
  // Whether a quit has been asked of the running engine.
  static bool isQuitting();
};

}  // namespace engine
