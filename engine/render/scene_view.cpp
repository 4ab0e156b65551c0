// Finding the camera and the light the renderer uses.
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace engine {

Camera* Camera::main() {
  Camera* best = nullptr;
  Engine::current().forEachComponent([&](Component& c) {
    auto* cam = dynamic_cast<Camera*>(&c);
    if (cam && cam->isActiveAndEnabled() && (!best || cam->depth > best->depth)) best = cam;
  });
  return best;
}

DirectionalLight* DirectionalLight::main() {
  DirectionalLight* found = nullptr;
  Engine::current().forEachComponent([&](Component& c) {
    if (found) return;
    auto* l = dynamic_cast<DirectionalLight*>(&c);
    if (l && l->isActiveAndEnabled()) found = l;
  });
  return found;
}

}  // namespace engine
