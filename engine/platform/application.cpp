/*
 * Passes quit requests to the current engine, which holds the flag; a repeated request is
 * forwarded but not logged again.
 */
#include "engine/platform/application.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void Application::quit() {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  if (!e->quitRequested()) Log::info("PLATFORM: quit requested");
  e->requestQuit();
}

bool Application::isQuitting() {
  const Engine* e = Engine::currentOrNull();
  return e && e->quitRequested();
}

}  // namespace engine
