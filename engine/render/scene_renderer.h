// The 3D pass: a sky gradient from the camera's colours, then every active MeshRenderer lit by
// the scene's directional light (with a filtered shadow map of the sun at high quality), its
// ambient term and the nearest lamps, textured with its material and fogged towards the horizon
// colour. Opaque meshes first, then the translucent ones (alpha below 1) blended over them, then
// bullet marks and particles. Meshes outside the view are skipped. Shaders keep to what GLSL ES
// 3.00 offers, so the browser build draws the same.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/occlusion.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_program.h"

namespace engine {

class Engine;
class Camera;

class SceneRenderer {
 public:
  static constexpr int kMaxLamps = 4;

  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool init(std::string& why);
  // Draws the scene into the drawable; without a camera it clears to `emptyColour`.
  void render(Engine& engine, glm::ivec2 drawable, glm::vec4 emptyColour);

  // 0 low (no shadows or lamps, materials in their mean colour, thinned particles), 1 high (the
  // default).
  void setQuality(int quality);
  int quality() const { return quality_; }

  // The procedural material a MeshRenderer's texture name selects (0: plain colour).
  static int patternOf(std::string_view textureName);
  // The view-projection the last frame used (tests map world points to pixels with it).
  const glm::mat4& viewProjection() const { return viewProj_; }
  // The sun's view-projection of the last shadow pass (world to its clip space).
  const glm::mat4& shadowMatrix() const { return lightViewProj_; }
  int drawnLastFrame() const { return drawn_; }
  // Opaque meshes in view but wholly behind the big boxes nearer the eye, left undrawn in the last
  // frame (OcclusionBuffer); the switch is for comparing pictures with and without it.
  int hiddenLastFrame() const { return hidden_; }
  void setOcclusionCulling(bool on) { occlusionCulling_ = on; }
  // Meshes drawn into the shadow map in the last frame; 0 when it had no shadow pass.
  int shadowCastersLastFrame() const { return shadowCasters_; }
  // Times the shadow map was drawn; frames where neither the sun's square nor a caster moved
  // (or only small casters moved, since the last few frames) reuse the last one.
  std::uint64_t shadowPasses() const { return shadowPasses_; }
  // The shadow map's depths as the last pass left them, row by row (for tests comparing two
  // ways of drawing it); false where the graphics API cannot read a depth texture back.
  bool readShadowMap(std::vector<std::uint32_t>& depths) const;
  int lampsLastFrame() const { return lamps_; }
  // Draw calls of the last frame's 3D pass (the shadow map's included when it was redrawn), and
  // its state changes: program, texture and vertex-array binds.
  int drawCallsLastFrame() const { return drawCalls_; }
  int stateChangesLastFrame() const { return stateChanges_; }
  int particlesLastFrame() const { return particles_; }
  int materialsMade() const;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct Draw {
    const MeshRenderer* renderer;
    glm::mat4 model;
    glm::vec3 scaled;  // the lengths of the model's axes: the size of its unit box in the world
    float distance;    // from the camera, for back-to-front blending
  };
  // What one build of the mesh shader does per pixel: the sun's shadow, a material's texture, the
  // boxes' edge line, and how many lamps (0 to kMaxLamps).
  struct Variant {
    // fog: some of the mesh may lie past the fog's start (nearer, its fog is exactly none).
    bool shadows = false, textured = false, edges = false, fog = false;
    int lamps = 0;
    int index() const {
      return (shadows ? 1 : 0) + (textured ? 2 : 0) + (edges ? 4 : 0) + (fog ? 8 : 0) + 16 * lamps;
    }
  };
  static constexpr int kVariants = 16 * (kMaxLamps + 1);
  struct MeshProgram {
    ShaderProgram program;
    bool built = false;
    std::uint64_t frame = 0;  // the frame whose camera and light its uniforms hold
    int lampMask = -1;        // which of this frame's lamps they hold
    int model, viewProj, normalMatrix, colour, flags, toLight, lightColour, ambient, camera,
        fogColour, fog, tile, texture, shadowMap, shadowMatrix, lampPos, lampColour;
  };
  // The camera and light of the frame being drawn, given to each mesh program it uses.
  struct FrameLight {
    glm::vec3 toLight{0.0f}, lightColour{0.0f}, ambient{0.0f}, eye{0.0f}, fogColour{0.0f};
    glm::vec2 fog{0.0f};
    float fogStart = 0.0f;  // metres from the eye
    glm::mat4 shadowMatrix{1.0f};
    bool shadows = false;
  };
  struct ParticleVertex {
    glm::vec3 position;
    glm::vec4 colour;
    glm::vec3 uv;  // quad corner (-1..1) and softness
  };
  GpuMesh upload(Primitive p, float ratio, int detail);
  // The mesh of a renderer's primitive at a detail (PrimitiveMesh::generate's).
  const GpuMesh& meshFor(const MeshRenderer& r, int detail);
  // The detail a round mesh needs when a metre at distance 1 covers `pixelsPerMetre` pixels and
  // its centre lies `distance` away; a negative distance is an orthographic view (the sun's),
  // where `pixelsPerMetre` are the map's texels at any distance.
  static int detailOf(const MeshRenderer& r, glm::vec3 scaled, float pixelsPerMetre,
                      float distance);
  MeshProgram* meshProgram(Variant v);
  // The program for a variant, made current with this frame's uniforms; the plain one when the
  // variant's build failed, or null when that failed too.
  MeshProgram* useProgram(Variant v);
  unsigned materialTexture(Material m);
  glm::vec3 materialMean(Material m);
  void drawSky(const Camera& camera, const glm::mat4& invViewProj, glm::vec3 eye, glm::vec3 toLight,
               glm::vec3 lightColour);
  void drawMesh(const Draw& d);
  bool shadowPass(glm::vec3 eye, glm::vec3 forward, glm::vec3 toLight);
  void drawParticles(const glm::mat4& camWorld, glm::vec3 eye);

  MeshProgram meshPrograms_[kVariants];
  const MeshProgram* current_ = nullptr;
  FrameLight frameLight_;
  std::uint64_t frame_ = 0;
  ShaderProgram skyProgram_, shadowProgram_, particleProgram_;
  struct {
    int invViewProj, camera, top, horizon, toLight, lightColour;
  } sky_{};
  int shadowMvp_ = -1, particleViewProj_ = -1;
  GpuMesh meshes_[5][PrimitiveMesh::kDetails];
  // By height-to-diameter ratio in hundredths, times kDetails, plus the detail.
  std::map<int, GpuMesh> capsules_;
  float pixelsPerMetre_ = 1.0f;  // on screen, at distance 1
  unsigned emptyVao_ = 0;
  std::array<unsigned, static_cast<std::size_t>(Material::Count)> textures_{};
  std::array<glm::vec3, static_cast<std::size_t>(Material::Count)> means_ = [] {
    std::array<glm::vec3, static_cast<std::size_t>(Material::Count)> a;
    a.fill(glm::vec3(-1.0f));  // not yet sampled
    return a;
  }();
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  unsigned stillFbo_ = 0, stillTexture_ = 0;  // the still casters' own map
  unsigned particleVao_ = 0, particleVbo_ = 0;
  std::vector<ParticleVertex> particleVertices_;
  std::vector<Draw> opaque_, blended_, casters_;
  std::uint64_t stillKey_ = 0, movingKey_ = 0, shadowPasses_ = 0;
  int framesSinceShadow_ = 0;
  std::vector<std::uint8_t> scratch_;
  glm::mat4 viewProj_{1.0f};
  glm::mat4 lightViewProj_{1.0f};
  int quality_ = 1;
  int drawn_ = 0, shadowCasters_ = 0, lamps_ = 0, particles_ = 0, hidden_ = 0;
  bool occlusionCulling_ = true;
  OcclusionBuffer occlusion_;
  int drawCalls_ = 0, stateChanges_ = 0;
  // This frame's lamps (the nearest the camera): each mesh is drawn with only the lamps whose
  // reach touches it, by the variant with that many, so most pixels run no lamp at all.
  glm::vec4 lampPos_[kMaxLamps]{};
  glm::vec3 lampColour_[kMaxLamps]{};
};

}  // namespace engine
