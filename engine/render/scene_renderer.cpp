// The 3D pass: meshes on the GPU, sky, lighting, fog and culling.
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/particles.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

namespace {

// Vertex attribute `at` of the bound vertex array: `n` floats at `offset` in each Vertex.
template <class Vertex>
void floatAttrib(GLuint at, GLint n, std::size_t offset) {
  glEnableVertexAttribArray(at);
  // With a buffer bound to GL_ARRAY_BUFFER, the last argument is a byte offset into that buffer,
  // not an address. The call also records that buffer in the vertex array, so both must be bound
  // before this runs.
  glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offset));
}

// Renderer flags in the mesh shader.
constexpr int kEmissive = 1;
// A horizontal slab at least this large (m²) without a material of its own is concrete, so
// movement reads.
constexpr float kGridArea = 36.0f;
constexpr int kMaterialSize = 128;
// The sun's shadow map covers a square this many metres across, centred ahead of the camera:
// the near ground, where shadows read; fog takes the distance.
constexpr float kShadowSpan = 64.0f;
constexpr int kShadowSize = 1024;
constexpr float kShadowStep = 4.0f;
// Casters at least this big (bounding radius, m) are the still ones (walls, pillars, crates): the
// map is drawn at once when one of them or the square moves; smaller ones (bodies, props) moving
// alone redraw it every kMovingShadowFrames frames.
constexpr float kStillCaster = 1.2f;
constexpr int kMovingShadowFrames = 3;
constexpr float kLeastCaster = 0.12f;
// Boxes at least this big (bounding radius, m) hide what lies behind them, the nearest ones first
// and at most so many: walls, floors and pillars, not a gun's parts.
constexpr float kLeastOccluder = 0.5f;
constexpr int kMaxOccluders = 64;
constexpr int kLeastOcclusionCell = 8;  // pixels
constexpr int kOcclusionRows = 90;
// Particles drawn at most per frame, by quality.
constexpr int kParticleBudget[2] = {384, engine::Particles::kCapacity};

// Varyings are packed in fours: a software renderer pays for each one it interpolates. The mesh
// shader is built in variants (SHADOWS, LAMPS n, TEXTURED, EDGES, FOG): a software renderer runs
// both sides of a branch, so a texture lookup or a lamp loop behind a uniform test would cost every
// pixel of every mesh; each mesh is drawn by the variant with only what it needs.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec3 u_toLight;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform vec2 u_tile;
out vec4 v_world;  // position; w: 1 on upright faces (darkened at their foot)
out vec4 v_uv;     // xy: across the face (0..1, for the edge line); zw: texture coordinates
out vec4 v_light;  // rgb: ambient light (plus the sun without shadows); a: the sun's share
#ifdef SHADOWS
uniform mat4 u_shadowMatrix;
out vec3 v_shadow;
#endif
#if LAMPS > 0
out vec3 v_normal;
#endif
void main() {
  vec4 w = u_model * vec4(a_pos, 1.0);
  vec3 n = normalize(u_normalMatrix * a_normal);
  v_world = vec4(w.xyz, abs(n.y) > 0.9 ? 0.0 : 1.0);
  // Flat faces take their texture from the two world axes they do not face, so a texel is the
  // same size on every wall; round meshes wrap theirs.
  vec3 a = abs(n);
  vec2 plane = a.y > 0.5 ? w.xz : (a.x > 0.5 ? w.zy : w.xy);
  v_uv = vec4(a_uv, u_tile.x > 0.0 ? plane * u_tile.x : a_uv * u_tile.y);
  // Lit per vertex: exact on the flat faces that make up most of a scene, and it keeps the
  // per-pixel work small for software renderers.
  float diffuse = max(dot(n, u_toLight), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 ambient = u_ambient * (0.7 + 0.6 * sky);
#ifdef SHADOWS
  v_light = vec4(ambient, diffuse);
  // Pushed off the surface along its normal: no self-shadowing stripes on lit faces.
  v_shadow = (u_shadowMatrix * vec4(w.xyz + n * 0.08, 1.0)).xyz;
  v_shadow.z = min(v_shadow.z, 1.0);
#else
  v_light = vec4(ambient + u_lightColour * diffuse, 0.0);
#endif
#if LAMPS > 0
  v_normal = n;
#endif
  gl_Position = u_viewProj * w;
}
)";

constexpr const char* kMeshFragment = R"(
uniform vec4 u_colour;
uniform int u_flags;
uniform vec3 u_camera;
uniform vec3 u_fogColour;
uniform vec2 u_fog;  // fog = distance * x + y (0 at its start, 1 at its end)
uniform sampler2D u_texture;
in vec4 v_world;
in vec4 v_uv;
in vec4 v_light;
#ifdef SHADOWS
uniform highp sampler2DShadow u_shadowMap;
uniform vec3 u_lightColour;
in vec3 v_shadow;
#endif
#if LAMPS > 0
uniform vec4 u_lampPos[LAMPS];  // position, 1 / range²
uniform vec3 u_lampColour[LAMPS];
in vec3 v_normal;
#endif
out vec4 o_colour;

void main() {
  vec3 base = u_colour.rgb;
#ifdef TEXTURED
  base *= texture(u_texture, v_uv.zw).rgb * 2.0;
#endif
  vec3 c;
  if ((u_flags & 1) != 0) {
    c = base;
  } else {
    vec3 light = v_light.rgb;
#ifdef SHADOWS
    // One tap compares the 2x2 nearest texels and blends them (linear filtering): soft edges.
    // The map's border texels are never drawn, so outside it is in the light.
    light += u_lightColour * (v_light.a * texture(u_shadowMap, v_shadow));
#endif
#if LAMPS > 0
    // A loop of a constant count, unrolled: one with a uniform count costs as much with no lamp.
    for (int i = 0; i < LAMPS; ++i) {
      vec3 d = u_lampPos[i].xyz - v_world.xyz;
      float dd = dot(d, d);
      float fall = clamp(1.0 - dd * u_lampPos[i].w, 0.0, 1.0);
      float facing = max(dot(v_normal, d), 0.0) * inversesqrt(dd + 1.0e-6);
      light += u_lampColour[i] * (fall * fall * (0.25 + 0.75 * facing));
    }
#endif
    // Darker where walls meet the floor: grounds the blocks.
    float foot = mix(1.0, mix(0.72, 1.0, smoothstep(0.0, 1.2, v_world.y)), v_world.w);
    c = base * light * foot;
  }
#ifdef EDGES
  vec2 e = min(v_uv.xy, 1.0 - v_uv.xy) / max(fwidth(v_uv.xy), vec2(0.0001));
  c *= mix(0.72, 1.0, smoothstep(0.5, 2.0, min(e.x, e.y)));
#endif
#ifdef FOG
  float d = distance(v_world.xyz, u_camera);
  float fog = clamp(d * u_fog.x + u_fog.y, 0.0, 1.0);
  c = mix(c, u_fogColour, fog);
#endif
  o_colour = vec4(c, u_colour.a);
}
)";

// Reads only the position at location 0, the slot upload gives it, so the shadow pass draws the
// same vertex arrays as the mesh pass.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_pos;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_pos, 1.0); }
)";

// Depth only: no colour is written.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

// Positions arrive in world space because drawParticles builds the quads on the CPU, so there is
// no model matrix. The third uv component carries the kind of particle to the fragment stage.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_colour;
layout(location = 2) in vec3 a_uv;
uniform mat4 u_viewProj;
out vec4 v_colour;
out vec3 v_uv;
void main() {
  v_colour = a_colour;
  v_uv = a_uv;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(
in vec4 v_colour;
in vec3 v_uv;
out vec4 o_colour;
void main() {
  // z: 0 a hard chip, 1 a soft puff, 2 a bullet mark (soft only at its rim).
  float r = length(v_uv.xy);
  float a = v_uv.z < 0.5 ? 1.0 : smoothstep(1.0, v_uv.z > 1.5 ? 0.55 : 0.2, r);
  o_colour = vec4(v_colour.rgb, v_colour.a * a);
}
)";

// The sky's direction is found per corner of the screen-covering triangle and interpolated (the
// point on the far plane is linear across the screen before its divide), so a pixel pays only for
// the divide, the normalise and the shading; the sun's powers are squarings, not pow().
constexpr const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
out vec4 v_far;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_far = u_invViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where no mesh is
}
)";

constexpr const char* kSkyFragment = R"(
uniform vec3 u_camera;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_toLight;
uniform vec3 u_lightColour;
in vec4 v_far;
out vec4 o_colour;
void main() {
  vec3 dir = normalize(v_far.xyz / v_far.w - u_camera);
  float up = clamp(dir.y, 0.0, 1.0);
  // Bright near the horizon, deepening towards the top.
  vec3 c = mix(u_horizon, u_top, sqrt(up) * (1.0 - 0.1 * (1.0 - up)));
  c = mix(c, u_horizon * 0.75, clamp(-dir.y * 4.0, 0.0, 1.0));
  float s = max(dot(dir, u_toLight), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float s128 = s16 * s16;
  s128 *= s128;
  s128 *= s128;  // s^128
  float s400 = s128 * s128 * s128 * s16;
  c += u_lightColour * (s400 * 0.8 + s8 * s4 * 0.12);
  o_colour = vec4(c, 1.0);
}
)";

// The lengths of a model matrix's axes: the size in the world of the unit box it scales.
glm::vec3 axisLengths(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Whether a sphere lies outside one of the six planes of the view volume.
bool outside(const glm::mat4& m, glm::vec3 centre, float radius) {
  // A point is in view when its clip x, y and z each lie between -w and w. Adding a matrix row to
  // the w row, or subtracting it, turns each of those limits into a plane in world space whose
  // inner side is positive. This holds for the camera's perspective matrix and the sun's
  // orthographic one alike.
  const glm::vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
  const glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  // The planes are not of unit length, so the radius is scaled by the normal's length instead of
  // dividing each plane. A sphere near a corner can pass all six tests and still be out of view:
  // false means "may be visible", which costs a draw but loses nothing.
  for (const glm::vec4& pl : planes) {
    const float len = glm::length(glm::vec3(pl));
    if (glm::dot(glm::vec3(pl), centre) + pl.w < -radius * len) return true;
  }
  return false;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  auto release = [](GpuMesh& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  };
  for (auto& details : meshes_)
    for (GpuMesh& m : details) release(m);
  for (auto& [k, m] : capsules_) release(m);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  for (unsigned t : textures_)
    if (t) glDeleteTextures(1, &t);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (stillTexture_) glDeleteTextures(1, &stillTexture_);
  if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

// The material a texture name maps to, as the number of its enum value.
int SceneRenderer::patternOf(std::string_view name) {
  return static_cast<int>(materialOf(name));
}

// Folds any number to two levels, 0 for zero and below and 1 for the rest, because quality_
// indexes kParticleBudget. The particle detail is passed on even when the level is unchanged.
// shadowPass can also lower quality_ to 0 by itself when its setup fails.
void SceneRenderer::setQuality(int quality) {
  const int q = quality <= 0 ? 0 : 1;
  Particles::instance().setDetail(q ? 4 : 2);
  if (q == quality_) return;
  quality_ = q;
  stillKey_ = movingKey_ = 0;  // drawn afresh when shadows come back
}

// Counts textures uploaded so far. Material::None keeps its zero slot, and the mean colours used
// at low quality make no texture, so neither is counted.
int SceneRenderer::materialsMade() const {
  int n = 0;
  for (unsigned t : textures_) n += t ? 1 : 0;
  return n;
}

SceneRenderer::GpuMesh SceneRenderer::upload(Primitive p, float ratio, int detail) {
  const PrimitiveMesh mesh = PrimitiveMesh::generate(p, ratio, detail);
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  floatAttrib<MeshVertex>(0, 3, offsetof(MeshVertex, position));
  floatAttrib<MeshVertex>(1, 3, offsetof(MeshVertex, normal));
  floatAttrib<MeshVertex>(2, 2, offsetof(MeshVertex, uv));
  glBindVertexArray(0);
  g.count = static_cast<int>(mesh.indices().size());
  return g;
}

bool SceneRenderer::init(std::string& why) {
  // The mesh programs are built when a scene first needs them; the sky is drawn by every scene
  // with a camera.
  if (!skyProgram_.build("sky", kSkyVertex, kSkyFragment, why)) return false;
  const ShaderProgram& s = skyProgram_;
  sky_ = {s.uniform("u_invViewProj"), s.uniform("u_camera"),  s.uniform("u_top"),
          s.uniform("u_horizon"),     s.uniform("u_toLight"), s.uniform("u_lightColour")};
  // Boxes and planes have one detail (detailOf gives them 0); the round ones all three.
  for (Primitive p : {Primitive::Box, Primitive::Plane})
    meshes_[static_cast<int>(p)][0] = upload(p, 1.0f, 0);
  for (Primitive p : {Primitive::Sphere, Primitive::Cylinder})
    for (int d = 0; d < PrimitiveMesh::kDetails; ++d)
      meshes_[static_cast<int>(p)][d] = upload(p, 1.0f, d);
  glGenVertexArrays(1, &emptyVao_);
  return meshProgram(Variant{}) != nullptr || (why = "mesh shader failed", false);
}

SceneRenderer::MeshProgram* SceneRenderer::meshProgram(Variant v) {
  MeshProgram& m = meshPrograms_[v.index()];
  if (m.built) return m.program.id() ? &m : nullptr;
  m.built = true;
  std::string defines = "#define LAMPS " + std::to_string(v.lamps) + "\n";
  if (v.shadows) defines += "#define SHADOWS\n";
  if (v.textured) defines += "#define TEXTURED\n";
  if (v.edges) defines += "#define EDGES\n";
  if (v.fog) defines += "#define FOG\n";
  const std::string vs = defines + kMeshVertex, fs = defines + kMeshFragment;
  std::string why;
  if (!m.program.build("mesh", vs, fs, why)) {
    Log::error("RENDER: " + why);
    return nullptr;
  }
  const ShaderProgram& p = m.program;
  m.model = p.uniform("u_model");
  m.viewProj = p.uniform("u_viewProj");
  m.normalMatrix = p.uniform("u_normalMatrix");
  m.colour = p.uniform("u_colour");
  m.flags = p.uniform("u_flags");
  m.toLight = p.uniform("u_toLight");
  m.lightColour = p.uniform("u_lightColour");
  m.ambient = p.uniform("u_ambient");
  m.camera = p.uniform("u_camera");
  m.fogColour = p.uniform("u_fogColour");
  m.fog = p.uniform("u_fog");
  m.tile = p.uniform("u_tile");
  m.texture = p.uniform("u_texture");
  m.shadowMap = p.uniform("u_shadowMap");
  m.shadowMatrix = p.uniform("u_shadowMatrix");
  m.lampPos = p.uniform("u_lampPos");
  m.lampColour = p.uniform("u_lampColour");
  p.use();
  current_ = nullptr;
  glUniform1i(m.texture, 0);
  glUniform1i(m.shadowMap, 1);
  return &m;
}

SceneRenderer::MeshProgram* SceneRenderer::useProgram(Variant v) {
  MeshProgram* p = meshProgram(v);
  if (!p) p = meshProgram(Variant{});
  if (!p) return nullptr;
  if (p == current_) return p;
  p->program.use();
  current_ = p;
  ++stateChanges_;
  if (p->frame == frame_) return p;
  p->frame = frame_;
  p->lampMask = -1;
  const FrameLight& f = frameLight_;
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3fv(p->toLight, 1, glm::value_ptr(f.toLight));
  glUniform3fv(p->lightColour, 1, glm::value_ptr(f.lightColour));
  glUniform3fv(p->ambient, 1, glm::value_ptr(f.ambient));
  glUniform3fv(p->camera, 1, glm::value_ptr(f.eye));
  glUniform3fv(p->fogColour, 1, glm::value_ptr(f.fogColour));
  glUniform2fv(p->fog, 1, glm::value_ptr(f.fog));
  if (f.shadows) glUniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
  return p;
}

// Returns the material's texture, made on first use, or 0 for Material::None. t refers to the slot
// in textures_, so glGenTextures fills the cache directly. Making a texture overwrites scratch_
// and leaves the new texture bound on the active unit.
unsigned SceneRenderer::materialTexture(Material m) {
  unsigned& t = textures_[static_cast<std::size_t>(m)];
  if (t || m == Material::None) return t;
  generateMaterial(m, kMaterialSize, scratch_);
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMaterialSize, kMaterialSize, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, scratch_.data());
  // Mipmaps: distant walls stay calm instead of sparkling, and sample faster.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

// The average colour of a material, worked out once from a 16 by 16 version. A negative x marks an
// entry not yet computed. Each channel sums 256 texels of 0 to 255, so dividing by 255 * 256 =
// 65280 brings the mean to 0..1. Shares scratch_ with materialTexture.
glm::vec3 SceneRenderer::materialMean(Material m) {
  glm::vec3& mean = means_[static_cast<std::size_t>(m)];
  if (mean.x >= 0.0f) return mean;
  constexpr int kSample = 16;
  generateMaterial(m, kSample, scratch_);
  glm::vec3 sum{0.0f};
  for (std::size_t i = 0; i + 3 < scratch_.size(); i += 4)
    sum += glm::vec3(scratch_[i], scratch_[i + 1], scratch_[i + 2]);
  mean = sum / (255.0f * kSample * kSample);
  return mean;
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(const MeshRenderer& r, int detail) {
  if (r.mesh != Primitive::Capsule) return meshes_[static_cast<int>(r.mesh)][detail];
  const float height = std::max(r.size.y, 0.001f);
  const float ratio = std::clamp(std::max(r.size.x, r.size.z) / height, 0.05f, 1.0f);
  const int hundredths = static_cast<int>(std::lround(ratio * 100.0f));
  const int key = hundredths * PrimitiveMesh::kDetails + detail;
  auto it = capsules_.find(key);
  if (it == capsules_.end())
    it = capsules_
             .emplace(key,
                      upload(Primitive::Capsule, static_cast<float>(hundredths) / 100.0f, detail))
             .first;
  return it->second;
}

int SceneRenderer::detailOf(const MeshRenderer& r, glm::vec3 scaled, float pixelsPerMetre,
                            float distance) {
  if (r.mesh == Primitive::Box || r.mesh == Primitive::Plane) return 0;
  // The radius of its round outline: across the axis for capsules and cylinders (a capsule's
  // ends are as round as its girth), the largest for a sphere.
  float round = std::max(scaled.x, scaled.z);
  if (r.mesh == Primitive::Sphere) round = std::max(round, scaled.y);
  round *= 0.5f;
  if (distance < 0.0f) return PrimitiveMesh::detailFor(round * pixelsPerMetre);
  // Measured at the nearest its bounding sphere comes.
  const float near = distance - 0.5f * glm::length(scaled);
  if (near <= 0.01f) return 0;
  return PrimitiveMesh::detailFor(round * pixelsPerMetre / near);
}

void SceneRenderer::drawSky(const Camera& camera, const glm::mat4& invViewProj, glm::vec3 eye,
                            glm::vec3 toLight, glm::vec3 lightColour) {
  skyProgram_.use();
  glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(invViewProj));
  glUniform3fv(sky_.camera, 1, glm::value_ptr(eye));
  glUniform3fv(sky_.top, 1, glm::value_ptr(glm::vec3(camera.skyTop)));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(glm::vec3(camera.skyHorizon)));
  glUniform3fv(sky_.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(sky_.lightColour, 1, glm::value_ptr(lightColour));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  drawCalls_ += 1;
  stateChanges_ += 2;  // its program and vertex array
}

void SceneRenderer::drawMesh(const Draw& d) {
  const MeshRenderer& r = *d.renderer;
  const GpuMesh& mesh = meshFor(r, detailOf(r, d.scaled, pixelsPerMetre_, d.distance));
  Material material = materialOf(r.texture);
  if (material == Material::None && r.texture.empty() && r.mesh == Primitive::Box &&
      d.scaled.x * d.scaled.z >= kGridArea)
    material = Material::Concrete;
  glm::vec4 colour = r.color;
  if (material != Material::None && quality_ == 0) {
    // Low quality: the material's mean colour instead of its texture, a texture lookup less
    // per pixel.
    colour *= glm::vec4(materialMean(material) * 2.0f, 1.0f);
    material = Material::None;
  }
  Variant v;
  v.shadows = frameLight_.shadows;
  v.textured = material != Material::None;
  v.edges = r.mesh == Primitive::Box;
  // The lamps whose reach touches the mesh: its bounding sphere first, then its box (every
  // primitive fits the unit cube of its model space), so a long wall or a floor slab gets only
  // the lamps near it, not all those within its sphere. An emissive mesh is lit by none.
  int mask = 0;
  const glm::vec3 centre{d.model[3]};
  const float radius = 0.5f * glm::length(d.scaled);
  v.fog = d.distance + radius > frameLight_.fogStart;
  glm::mat4 toModel{1.0f};
  bool inverted = false;  // toModel is made for the first lamp its sphere lets through
  for (int i = 0; i < lamps_ && !r.emissive; ++i) {
    const float reach = lampPos_[i].w + radius;
    const glm::vec3 lamp{lampPos_[i]};
    const glm::vec3 to = lamp - centre;
    if (glm::dot(to, to) >= reach * reach) continue;
    if (!inverted) {
      toModel = glm::inverse(d.model);
      inverted = true;
    }
    const glm::vec3 local = glm::clamp(glm::vec3(toModel * glm::vec4(lamp, 1.0f)), -0.5f, 0.5f);
    const glm::vec3 nearest{d.model * glm::vec4(local, 1.0f)};
    if (glm::distance(nearest, lamp) >= lampPos_[i].w) continue;
    mask |= 1 << i;
    ++v.lamps;
  }
  MeshProgram* program = useProgram(v);
  if (!program) return;
  MeshProgram& p = *program;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.model));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(p.colour, 1, glm::value_ptr(colour));
  if (v.textured) {
    glBindTexture(GL_TEXTURE_2D, materialTexture(material));
    ++stateChanges_;
    const bool flat = r.mesh == Primitive::Box || r.mesh == Primitive::Plane;
    const float tile = materialTile(material);
    const float around = std::max(d.scaled.x, d.scaled.y);
    glUniform2f(p.tile, flat ? 1.0f / tile : 0.0f, std::max(1.0f, std::round(around / tile)));
  }
  glUniform1i(p.flags, r.emissive ? kEmissive : 0);
  if (v.lamps > 0 && mask != p.lampMask) {
    p.lampMask = mask;
    glm::vec4 pos[kMaxLamps];
    glm::vec3 lampColour[kMaxLamps];
    int n = 0;
    for (int i = 0; i < lamps_; ++i)
      if (mask & (1 << i)) {
        pos[n] = glm::vec4(glm::vec3(lampPos_[i]), 1.0f / (lampPos_[i].w * lampPos_[i].w));
        lampColour[n++] = lampColour_[i];
      }
    glUniform4fv(p.lampPos, n, glm::value_ptr(pos[0]));
    glUniform3fv(p.lampColour, n, glm::value_ptr(lampColour[0]));
  }
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  ++stateChanges_;
}

bool SceneRenderer::readShadowMap(std::vector<std::uint32_t>& depths) const {
#if defined(VELMORA_GLES)
  (void)depths;
  return false;
#else
  if (!shadowTexture_) return false;
  depths.assign(static_cast<std::size_t>(kShadowSize) * kShadowSize, 0u);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depths.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
#endif
}

bool SceneRenderer::shadowPass(glm::vec3 eye, glm::vec3 forward, glm::vec3 toLight) {
  if (!shadowProgram_.id()) {
    std::string why;
    if (!shadowProgram_.build("shadow", kShadowVertex, kShadowFragment, why)) {
      Log::error("RENDER: " + why);
      quality_ = 0;
      return false;
    }
    shadowMvp_ = shadowProgram_.uniform("u_mvp");
    // The shadow map, and the still casters' own map, copied into it before the moving ones are
    // drawn.
    const auto depthTexture = [](unsigned& id, GLint filter) {
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    };
    depthTexture(stillTexture_, GL_NEAREST);
    depthTexture(shadowTexture_, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    bool complete = true;
    const auto depthOnly = [&complete](unsigned& fbo, unsigned texture) {
      glGenFramebuffers(1, &fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
      const GLenum none = GL_NONE;
      glDrawBuffers(1, &none);
      glReadBuffer(GL_NONE);
      complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    depthOnly(shadowFbo_, shadowTexture_);
    depthOnly(stillFbo_, stillTexture_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      Log::error("RENDER: the shadow map cannot be drawn into; shadows are off");
      quality_ = 0;
      return false;
    }
  }
  // A square of ground ahead of the camera, seen from the sun; its centre moves in steps of a
  // few metres, so a standing or slowly walking player keeps the same map.
  glm::vec3 ahead{forward.x, 0.0f, forward.z};
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
  glm::vec3 centre = glm::vec3(eye.x, 0.0f, eye.z) + ahead * (kShadowSpan * 0.3f);
  centre = glm::round(centre / kShadowStep) * kShadowStep;
  const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  constexpr float kBack = 100.0f;
  const glm::mat4 view = glm::lookAt(centre + toLight * kBack, centre, up);
  const float h = kShadowSpan * 0.5f;
  const glm::mat4 vp = glm::ortho(-h, h, -h, h, 1.0f, kBack * 2.0f) * view;
  lightViewProj_ = vp;

  casters_.clear();
  std::size_t still = 0;  // casters_[0, still): the big ones; the rest: small, may move
  MeshRenderer::active().forEach([&](const MeshRenderer& r) {
    if (!r.castShadows || r.emissive || r.color.a < 1.0f || !r.isActiveAndEnabled()) return;
    const glm::mat4 model =
        glm::scale(glm::translate(r.transform().localToWorldMatrix(), r.offset), r.size);
    // Nothing lies below the floor, so the floor itself casts nothing worth drawing.
    const float top =
        model[3].y + 0.5f * (std::abs(model[0].y) + std::abs(model[1].y) + std::abs(model[2].y));
    if (top <= 0.05f) return;
    const glm::vec3 scaled = axisLengths(model);
    const float radius = 0.5f * glm::length(scaled);
    // Slivers (a gun's barrel) cast too little to be worth a draw.
    if (radius < kLeastCaster || outside(lightViewProj_, glm::vec3(model[3]), radius)) return;
    casters_.push_back({&r, model, scaled, radius});
    if (radius >= kStillCaster) std::swap(casters_[still++], casters_.back());
  });
  shadowCasters_ = static_cast<int>(casters_.size());
  // Each map is drawn again only when the square or one of its casters moved (or came or went).
  const auto hash = [&vp](const Draw* first, const Draw* last) {
    std::uint64_t key = 1469598103934665603ull;
    const auto mix = [&key](const void* data, std::size_t bytes) {
      const auto* b = static_cast<const unsigned char*>(data);
      for (std::size_t i = 0; i < bytes; ++i) key = (key ^ b[i]) * 1099511628211ull;
    };
    mix(&vp, sizeof vp);
    for (const Draw* c = first; c != last; ++c) {
      mix(&c->renderer, sizeof c->renderer);
      mix(&c->model, sizeof c->model);
    }
    return key;
  };
  const Draw* begin = casters_.data();
  const std::uint64_t stillKey = hash(begin, begin + still);
  const std::uint64_t movingKey = hash(begin + still, begin + casters_.size());
  const bool stillChanged = stillKey != stillKey_;
  // Bodies moving alone redraw the map every few frames: their shadows follow at a third of the
  // frame rate, and the pass costs a third as much in a fight.
  ++framesSinceShadow_;
  if (!stillChanged && (movingKey == movingKey_ || framesSinceShadow_ < kMovingShadowFrames))
    return true;
  framesSinceShadow_ = 0;
  stillKey_ = stillKey;
  movingKey_ = movingKey;
  ++shadowPasses_;

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Only the faces turned from the sun: half the triangles, and the lit faces never shadow
  // themselves. (The sun's view is not mirrored like the camera's, so front faces wind
  // counter-clockwise here.)
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  shadowProgram_.use();
  ++stateChanges_;
  const auto draw = [&](const Draw* first, const Draw* last) {
    // The border texels stay clear (far), so lookups clamped to the edge read "in the light".
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, kShadowSize - 2, kShadowSize - 2);
    for (const Draw* c = first; c != last; ++c) {
      const glm::mat4 mvp = lightViewProj_ * c->model;
      glUniformMatrix4fv(shadowMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
      // The map's texels are as good as pixels for how round a shadow must be.
      constexpr float kTexelsPerMetre = static_cast<float>(kShadowSize) / kShadowSpan;
      const GpuMesh& mesh =
          meshFor(*c->renderer, detailOf(*c->renderer, c->scaled, kTexelsPerMetre, -1.0f));
      glBindVertexArray(mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
      ++stateChanges_;
    }
    glDisable(GL_SCISSOR_TEST);
  };
  // The still casters have a map of their own, drawn again only when one of them or the square
  // moves; the moving ones are drawn over a copy of it. The depths are those of drawing them
  // all at once (the nearest wins either way), and a fight redraws only the bodies.
  if (stillChanged) {
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw(begin, begin + still);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
  glBlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize,
                    GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  draw(begin + still, begin + casters_.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return true;
}

void SceneRenderer::drawParticles(const glm::mat4& camWorld, glm::vec3 eye) {
  const Particles& pool = Particles::instance();
  const double now = Time::timeAsDouble();
  const int budget = kParticleBudget[quality_];
  if (!particleVao_) {
    std::string why;
    if (!particleProgram_.build("particles", kParticleVertex, kParticleFragment, why)) {
      Log::error("RENDER: " + why);
      particleVao_ = ~0u;
      return;
    }
    particleViewProj_ = particleProgram_.uniform("u_viewProj");
    particleVertices_.resize(
        static_cast<std::size_t>(Particles::kCapacity + Particles::kMarkCapacity) * 6);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                 nullptr, GL_STREAM_DRAW);
    floatAttrib<ParticleVertex>(0, 3, offsetof(ParticleVertex, position));
    floatAttrib<ParticleVertex>(1, 4, offsetof(ParticleVertex, colour));
    floatAttrib<ParticleVertex>(2, 3, offsetof(ParticleVertex, uv));
    glBindVertexArray(0);
  }
  if (particleVao_ == ~0u) return;
  const glm::vec3 right{camWorld[0]}, up{camWorld[1]};
  std::size_t n = 0;
  const auto quad = [&](glm::vec3 c, glm::vec3 ax, glm::vec3 ay, glm::vec4 colour, float z) {
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& k : corners)
      particleVertices_[n++] = {c + ax * k.x + ay * k.y, colour, {k.x, k.y, z}};
  };
  // Bullet marks, then matter (smoke, dust, debris), then light (fire, sparks) added on top.
  for (const BulletMark& m : pool.marks()) {
    if (m.size <= 0.0f) continue;
    const glm::vec3 a = std::abs(m.normal.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 t = glm::normalize(glm::cross(m.normal, a)) * m.size;
    const glm::vec3 b = glm::cross(m.normal, t);
    quad(m.position, t, b, {m.shade, m.shade * 0.95f, m.shade * 0.9f, 0.9f}, 2.0f);
  }
  const std::size_t marks = n;
  int drawn = 0;
  std::size_t split = n;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Particle& p : pool.particles()) {
      if (drawn >= budget) break;
      if (p.life <= 0.0f || p.additive != (pass == 1)) continue;
      const float age = static_cast<float>(now - p.born);
      if (age < 0.0f || age >= p.life) continue;
      const float t = age / p.life;
      glm::vec3 pos = p.position + p.velocity * age;
      pos.y -= 0.5f * p.gravity * age * age;
      // Falling bits come to rest on the floor.
      if (p.gravity > 0.0f && p.position.y > 0.0f) pos.y = std::max(pos.y, 0.02f);
      const float size = 0.5f * p.size * (1.0f + (p.growTo - 1.0f) * t);
      glm::vec4 colour = p.colour;
      // Smoke and dust fade in quickly and out slowly; chips stay solid until the end.
      colour.a *= p.soft ? (1.0f - t) * std::min(1.0f, t * 12.0f + 0.3f)
                         : (t < 0.7f ? 1.0f : (1.0f - t) / 0.3f);
      if (p.stretch > 0.0f) {
        glm::vec3 v = p.velocity - glm::vec3(0.0f, p.gravity * age, 0.0f);
        const float speed = glm::length(v);
        if (speed < 1e-3f) continue;
        v /= speed;
        glm::vec3 side = glm::cross(v, eye - pos);
        const float sideLen = glm::length(side);
        if (sideLen < 1e-4f) continue;
        side *= size / sideLen;
        quad(pos - v * (p.stretch * 0.5f), v * (p.stretch * 0.5f), side, colour, 1.0f);
      } else {
        quad(pos, right * size, up * size, colour, p.soft ? 1.0f : 0.0f);
      }
      ++drawn;
    }
    if (pass == 0) split = n;
  }
  particles_ = drawn;
  if (n == 0) return;
  particleProgram_.use();
  glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glBindVertexArray(particleVao_);
  stateChanges_ += 2;
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(ParticleVertex)),
                  particleVertices_.data());
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (marks > 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(marks));
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (split > marks) {
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(marks), static_cast<GLsizei>(split - marks));
    ++drawCalls_;
  }
  if (n > split) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(split), static_cast<GLsizei>(n - split));
    ++drawCalls_;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::render(Engine&, glm::ivec2 drawable, glm::vec4 emptyColour) {
  drawn_ = 0;
  shadowCasters_ = 0;
  lamps_ = 0;
  particles_ = 0;
  drawCalls_ = 0;
  stateChanges_ = 0;
  glViewport(0, 0, drawable.x, drawable.y);
  glDepthMask(GL_TRUE);
  Camera* camera = Camera::main();
  if (!camera) {
    glClearColor(emptyColour.r, emptyColour.g, emptyColour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const glm::mat4 camWorld = camera->transform().localToWorldMatrix();
  const glm::vec3 eye{camWorld[3]};
  // The engine looks along +Z; GL's view space looks along -Z, hence the flip of Z (which also
  // mirrors the triangles' winding on screen: front faces are clockwise below).
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(camWorld);
  const float aspect = static_cast<float>(drawable.x) / static_cast<float>(std::max(drawable.y, 1));
  const glm::mat4 proj = glm::perspective(glm::radians(camera->fieldOfView), aspect,
                                          camera->nearClip, camera->farClip);
  viewProj_ = proj * view;
  pixelsPerMetre_ = proj[1][1] * 0.5f * static_cast<float>(drawable.y);

  glm::vec3 toLight = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.3f));
  glm::vec3 lightColour{0.9f};
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};
  if (DirectionalLight* light = DirectionalLight::main()) {
    toLight = -glm::normalize(light->transform().forward());
    lightColour = light->color * light->intensity;
    ambient = light->ambient;
  }

  // The sun's shadow map first (it has its own frame buffer and viewport).
  const bool shadows =
      quality_ >= 1 && toLight.y > 0.05f && shadowPass(eye, glm::vec3(camWorld[2]), toLight);
  glViewport(0, 0, drawable.x, drawable.y);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);

  // The lamps nearest the camera.
  struct Lamp {
    glm::vec4 pos;
    glm::vec3 colour;
    float distance;
  };
  std::array<Lamp, kMaxLamps> lamps{};
  // Low quality leaves the lamps out: a loop over them in every pixel is what it saves.
  PointLight::active().forEach([&](const PointLight& l) {
    if (quality_ == 0 || !l.isActiveAndEnabled() || l.range <= 0.0f) return;
    const glm::vec3 at = l.transform().position();
    const float dist = glm::distance(at, eye) - l.range;
    if (outside(viewProj_, at, l.range)) return;
    int slot = lamps_ < kMaxLamps ? lamps_++ : -1;
    if (slot < 0) {
      slot = 0;
      for (int i = 1; i < kMaxLamps; ++i)
        if (lamps[static_cast<std::size_t>(i)].distance >
            lamps[static_cast<std::size_t>(slot)].distance)
          slot = i;
      if (lamps[static_cast<std::size_t>(slot)].distance <= dist) return;
    }
    lamps[static_cast<std::size_t>(slot)] = {glm::vec4(at, l.range), l.color * l.intensity, dist};
  });

  glDisable(GL_BLEND);

  opaque_.clear();
  blended_.clear();
  MeshRenderer::active().forEach([&](const MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || r.color.a <= 0.0f) return;
    const glm::mat4 model =
        glm::scale(glm::translate(r.transform().localToWorldMatrix(), r.offset), r.size);
    const glm::vec3 centre{model[3]};
    const glm::vec3 scaled = axisLengths(model);
    const float radius = 0.5f * glm::length(scaled);
    if (outside(viewProj_, centre, radius)) return;
    (r.color.a < 1.0f ? blended_ : opaque_)
        .push_back({&r, model, scaled, glm::distance(centre, eye)});
  });

  // What every mesh program used this frame is given when it is first made current.
  ++frame_;
  current_ = nullptr;
  FrameLight& f = frameLight_;
  f.toLight = toLight;
  f.lightColour = lightColour;
  f.ambient = ambient;
  f.eye = eye;
  f.fogColour = glm::vec3(camera->skyHorizon);
  const float fogSpan = std::max(camera->fogEnd - camera->fogStart, 0.001f);
  f.fog = {1.0f / fogSpan, -camera->fogStart / fogSpan};
  f.fogStart = camera->fogStart;
  f.shadows = shadows;
  if (shadows) {
    // From clip space (-1..1) to the map's texture and depth range (0..1).
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    f.shadowMatrix = bias * lightViewProj_;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
  }
  for (int i = 0; i < lamps_; ++i) {
    lampPos_[i] = lamps[static_cast<std::size_t>(i)].pos;  // with the range, for each mesh's own
    lampColour_[i] = lamps[static_cast<std::size_t>(i)].colour;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // Near to far, so the depth test rejects hidden fragments before they are shaded.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
  hidden_ = 0;
  if (occlusionCulling_) {
    // The big boxes, nearest first, drawn into the coarse depth picture; then every opaque mesh
    // wholly behind them is left out.
    // About 90 rows of cells at any size, so a phone's large drawable costs no more CPU time.
    occlusion_.begin(viewProj_, eye, drawable, camera->nearClip,
                     std::max(kLeastOcclusionCell, drawable.y / kOcclusionRows));
    int occluders = 0;
    for (const Draw& d : opaque_) {
      if (d.renderer->mesh != Primitive::Box || 0.5f * glm::length(d.scaled) < kLeastOccluder)
        continue;
      occlusion_.addBox(d.model);
      if (++occluders == kMaxOccluders) break;
    }
    const auto before = opaque_.size();
    opaque_.erase(std::remove_if(opaque_.begin(), opaque_.end(),
                                 [&](const Draw& d) { return occlusion_.hidden(d.model); }),
                  opaque_.end());
    hidden_ = static_cast<int>(before - opaque_.size());
  }
  for (const Draw& d : opaque_) drawMesh(d);
  // The sky after the opaque meshes, at the far plane, so only the pixels they left are shaded.
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  drawSky(*camera, glm::inverse(viewProj_), eye, toLight, lightColour);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  current_ = nullptr;  // the sky's program is current now
  if (!blended_.empty()) {
    std::sort(blended_.begin(), blended_.end(),
              [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Draw& d : blended_) drawMesh(d);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  drawParticles(camWorld, eye);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  drawn_ = static_cast<int>(opaque_.size() + blended_.size());
}

}  // namespace engine
