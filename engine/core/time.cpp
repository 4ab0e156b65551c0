/*
 * Gives game code static access to time, screen size, random numbers and scene loading by
 * forwarding each call to Engine::current(). Nothing is stored or cached here, so a value is as
 * fresh as the engine's own at the moment of the call. The only logic of its own is the choice of
 * delta, the check on the time scale and the float random range.
 */
#include "engine/core/time.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// The clock is a double and loses precision here: past 131072 seconds neighbouring floats are 1/64
// s apart. Long-running sums and comparisons are better served by timeAsDouble.
float Time::time() {
  return static_cast<float>(Engine::current().time().time);
}
double Time::timeAsDouble() {
  return Engine::current().time().time;
}
float Time::deltaTime() {
  const TimeState& t = Engine::current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() {
  return static_cast<float>(Engine::current().time().unscaledTime);
}
float Time::unscaledDeltaTime() {
  return Engine::current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return Engine::current().time().fixedDeltaTime;
}
float Time::timeScale() {
  return Engine::current().time().timeScale;
}
std::uint64_t Time::frameCount() {
  return Engine::current().time().frameCount;
}

void Time::setTimeScale(float scale) {
  // Written as a negated comparison so that not-a-number, which fails every comparison, is refused
  // too; infinity needs its own test. A refused value leaves the old scale in force.
  if (!(scale >= 0.0f) || std::isinf(scale)) {
    Log::error("TIME: [timeScale] refused " + std::to_string(scale) + ": must be 0 or more");
    return;
  }
  Engine::current().time().timeScale = scale;
}

int Screen::width() {
  return Engine::current().screenWidth();
}
int Screen::height() {
  return Engine::current().screenHeight();
}

int Random::range(int a, int b) {
  return Engine::current().random().range(a, b);
}
float Random::value() {
  return Engine::current().random().value();
}
// Scales one draw of value() onto the span: for a = 2 and b = 6 a draw of 0.25 gives 3. Swapped
// bounds work as well, giving 5.
float Random::range(float a, float b) {
  return a + (b - a) * Engine::current().random().value();
}
void Random::seed(std::uint64_t s) {
  Engine::current().random().reseed(s);
}

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
  Engine::current().registerScene(std::move(name), std::move(builder));
}
void SceneManager::registerScene(std::string name, SceneSteps steps) {
  Engine::current().registerScene(std::move(name), std::move(steps));
}
bool SceneManager::hasScene(std::string_view name) {
  return Engine::current().hasScene(name);
}
void SceneManager::setBuildList(std::vector<std::string> names) {
  Engine::current().setBuildList(std::move(names));
}
const std::vector<std::string>& SceneManager::buildList() {
  return Engine::current().buildList();
}
bool SceneManager::load(std::string_view name) {
  return Engine::current().requestLoad(name);
}
Ref<AsyncOperation> SceneManager::loadAsync(std::string_view name) {
  return Engine::current().requestLoadAsync(name);
}
bool SceneManager::loadNow(std::string_view name) {
  return Engine::current().loadNow(name);
}
const std::string& SceneManager::activeSceneName() {
  return Engine::current().activeSceneName();
}
std::uint64_t SceneManager::loadCount() {
  return Engine::current().loadCount();
}

}  // namespace engine
