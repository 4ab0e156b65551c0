/*
 * Passes the engine's frame, scene-load and shutdown events on to the static Platform and
 * ProcessLauncher calls; installPlatform resets Platform before it sets record-only mode and adds
 * the system.
 */
#include "engine/platform/platform_system.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/process_launcher.h"

namespace engine {

void PlatformSystem::onEndFrame(Engine&) {
  if (ProcessLauncher::running() > 0) ProcessLauncher::reapFinished();
}

void PlatformSystem::onSceneLoaded(Engine&, std::string_view) {
  Platform::stopActivityIndicator();
}

void PlatformSystem::onShutdown(Engine&) {
  // Does not block, so a helper that is still running cannot hold up shutdown.
  ProcessLauncher::reapFinished();
}

void installPlatform(Engine& engine, bool recordOnly) {
  Platform::reset();
  Platform::setRecordOnly(engine.config().headless || recordOnly);
  engine.addSystem(std::make_unique<PlatformSystem>());
}

}  // namespace engine
