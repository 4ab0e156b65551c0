// The switched-on cameras, lights and meshes, and finding the camera and the light the renderer
// uses.
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// The list is a function-local static, built on the first call, so a component enabled while
// another file's statics are still being set up finds it ready.
ActiveList<Camera>& cameras() {
  static ActiveList<Camera> list;
  return list;
}
ActiveList<DirectionalLight>& lights() {
  static ActiveList<DirectionalLight> list;
  return list;
}
}  // namespace

void Camera::onEnable() {
  cameras().add(*this);
}
void Camera::onDisable() {
  cameras().remove(*this);
}

// The greatest depth wins. The strict comparison keeps the camera visited first on a tie: with
// depths 0, 2, 2 the second stays. Null when no listed camera is active and enabled.
Camera* Camera::main() {
  Camera* best = nullptr;
  cameras().forEach([&](Camera& cam) {
    if (cam.isActiveAndEnabled() && (!best || cam.depth > best->depth)) best = &cam;
  });
  return best;
}

void DirectionalLight::onEnable() {
  lights().add(*this);
}
void DirectionalLight::onDisable() {
  lights().remove(*this);
}

// The walk goes on after a match, so the test on found is what keeps the first usable light. Null
// when there is none.
DirectionalLight* DirectionalLight::main() {
  DirectionalLight* found = nullptr;
  lights().forEach([&](DirectionalLight& l) {
    if (!found && l.isActiveAndEnabled()) found = &l;
  });
  return found;
}

ActiveList<PointLight>& PointLight::active() {
  static ActiveList<PointLight> list;
  return list;
}
void PointLight::onEnable() {
  active().add(*this);
}
void PointLight::onDisable() {
  active().remove(*this);
}

ActiveList<MeshRenderer>& MeshRenderer::active() {
  static ActiveList<MeshRenderer> list;
  return list;
}
void MeshRenderer::onEnable() {
  active().add(*this);
}
void MeshRenderer::onDisable() {
  active().remove(*this);
}

}  // namespace engine
