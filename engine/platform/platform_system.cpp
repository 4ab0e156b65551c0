#include "engine/platform/platform_system.h"

#include <cstdlib>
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
  ProcessLauncher::reapFinished();
}

void installPlatform(Engine& engine) {
  Platform::reset();
  const char* test = std::getenv("VELMORA_TEST");
  Platform::setRecordOnly(engine.config().headless || (test && *test));
  engine.addSystem(std::make_unique<PlatformSystem>());
}

}  // namespace engine
