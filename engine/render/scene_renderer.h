// The 3D pass: a sky gradient from the camera's colours, then every active MeshRenderer lit by
// the scene's directional light and ambient term, fogged towards the horizon colour. Opaque
// meshes first, then the translucent ones (alpha below 1) blended over them. Meshes outside the
// view are skipped.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_program.h"

namespace engine {

class Engine;
class Camera;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool init(std::string& why);
  // Draws the scene into the drawable; without a camera it clears to `emptyColour`.
  void render(Engine& engine, glm::ivec2 drawable, glm::vec4 emptyColour);

  // The procedural pattern a MeshRenderer's texture name selects (0: plain colour).
  static int patternOf(std::string_view textureName);
  // The view-projection the last frame used (tests map world points to pixels with it).
  const glm::mat4& viewProjection() const { return viewProj_; }
  int drawnLastFrame() const { return drawn_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct Draw {
    const MeshRenderer* renderer;
    glm::mat4 model;
    float distance;  // from the camera, for back-to-front blending
  };
  GpuMesh upload(Primitive p, float ratio);
  const GpuMesh& meshFor(const MeshRenderer& r);
  void drawSky(const Camera& camera, const glm::mat4& invViewProj, glm::vec3 eye, glm::vec3 toLight,
               glm::vec3 lightColour);
  void drawMesh(const Draw& d);

  ShaderProgram meshProgram_, skyProgram_;
  struct {
    int model, viewProj, normalMatrix, colour, pattern, flags, toLight, lightColour, ambient,
        camera, fogColour, fog;
  } u_{};
  struct {
    int invViewProj, camera, top, horizon, toLight, lightColour;
  } sky_{};
  GpuMesh meshes_[5];
  std::map<int, GpuMesh> capsules_;  // by height-to-diameter ratio in hundredths
  unsigned emptyVao_ = 0;
  std::vector<Draw> opaque_, blended_;
  glm::mat4 viewProj_{1.0f};
  int drawn_ = 0;
};

}  // namespace engine
