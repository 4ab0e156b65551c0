// The 3D pass: meshes on the GPU, sky, lighting, fog and culling.
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

namespace {

// Renderer flags in the mesh shader.
constexpr int kEmissive = 1;
constexpr int kOutline = 2;
// A horizontal slab at least this large (m²) gets the faint floor grid, so movement reads.
constexpr float kGridArea = 36.0f;
constexpr int kGridPattern = 4;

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
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_light;
void main() {
  vec4 w = u_model * vec4(a_pos, 1.0);
  v_world = w.xyz;
  vec3 n = normalize(u_normalMatrix * a_normal);
  v_normal = n;
  v_uv = a_uv;
  // Lit per vertex: exact on the flat faces that make up most of a scene, and it keeps the
  // per-pixel work small for software renderers.
  float diffuse = max(dot(n, u_toLight), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  v_light = u_ambient * (0.7 + 0.6 * sky) + u_lightColour * diffuse;
  gl_Position = u_viewProj * w;
}
)";

constexpr const char* kMeshFragment = R"(
uniform vec4 u_colour;
uniform int u_pattern;
uniform int u_flags;
uniform vec3 u_camera;
uniform vec3 u_fogColour;
uniform vec2 u_fog;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_light;
out vec4 o_colour;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Coordinates across the face, in metres: the two world axes the face is not facing.
vec2 facePlane(vec3 n, vec3 w) {
  vec3 a = abs(n);
  return a.y > 0.5 ? w.xz : (a.x > 0.5 ? w.zy : w.xy);
}

void main() {
  vec3 n = v_normal;  // flat faces: no need to normalise again
  vec3 base = u_colour.rgb;
  vec2 p = facePlane(n, v_world);
  if (u_pattern == 1) {  // checker
    float c = mod(floor(p.x) + floor(p.y), 2.0);
    base *= mix(0.86, 1.06, c);
  } else if (u_pattern == 2) {  // bricks
    vec2 b = vec2(p.x * 2.0 + 0.5 * mod(floor(p.y * 4.0), 2.0), p.y * 4.0);
    vec2 f = fract(b);
    float mortar = step(0.08, f.x) * step(0.12, f.y);
    base *= mix(0.72, 1.0, mortar) * (0.94 + 0.08 * hash(floor(b)));
  } else if (u_pattern == 3) {  // grass
    base *= 0.9 + 0.2 * hash(floor(p * 6.0));
  } else if (u_pattern == 4 && n.y > 0.9) {  // floor grid, two metres a tile
    vec2 g = abs(fract(p * 0.5 + 0.5) - 0.5) / max(fwidth(p * 0.5), vec2(0.0001));
    float line = min(g.x, g.y);
    base *= mix(0.88, 1.0, smoothstep(0.0, 1.5, line));
    base *= 0.97 + 0.05 * hash(floor(p * 0.5));
  } else if (u_pattern == 5) {  // stripes
    base *= mix(0.7, 1.0, step(0.5, fract((p.x + p.y) * 1.5)));
  }
  vec3 c;
  if ((u_flags & 1) != 0) {
    c = base;
  } else {
    // Darker where walls meet the floor: grounds the blocks without shadows.
    float foot = mix(0.72, 1.0, smoothstep(0.0, 1.2, v_world.y));
    c = base * v_light * (abs(n.y) > 0.9 ? 1.0 : foot);
  }
  if ((u_flags & 2) != 0) {
    vec2 e = min(v_uv, 1.0 - v_uv) / max(fwidth(v_uv), vec2(0.0001));
    c *= mix(0.72, 1.0, smoothstep(0.5, 2.0, min(e.x, e.y)));
  }
  float d = distance(v_world, u_camera);
  float fog = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
  o_colour = vec4(mix(c, u_fogColour, fog), u_colour.a);
}
)";

constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where no mesh is
}
)";

constexpr const char* kSkyFragment = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_camera;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_toLight;
uniform vec3 u_lightColour;
in vec2 v_ndc;
out vec4 o_colour;
void main() {
  vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_camera);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(u_horizon, u_top, pow(up, 0.55));
  c = mix(c, u_horizon * 0.75, clamp(-dir.y * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, u_toLight), 0.0);
  c += u_lightColour * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
  o_colour = vec4(c, 1.0);
}
)";

// Whether a sphere lies outside one of the six planes of the view volume.
bool outside(const glm::mat4& m, glm::vec3 centre, float radius) {
  const glm::vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
  const glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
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
  for (GpuMesh& m : meshes_) release(m);
  for (auto& [k, m] : capsules_) release(m);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

int SceneRenderer::patternOf(std::string_view name) {
  if (name == "checker") return 1;
  if (name == "bricks") return 2;
  if (name == "grass") return 3;
  if (name == "tiles" || name == "grid") return kGridPattern;
  if (name == "stripes") return 5;
  return 0;
}

SceneRenderer::GpuMesh SceneRenderer::upload(Primitive p, float ratio) {
  const PrimitiveMesh mesh = PrimitiveMesh::generate(p, ratio);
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
  const auto attrib = [](GLuint at, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attrib(0, 3, offsetof(MeshVertex, position));
  attrib(1, 3, offsetof(MeshVertex, normal));
  attrib(2, 2, offsetof(MeshVertex, uv));
  glBindVertexArray(0);
  g.count = static_cast<int>(mesh.indices().size());
  return g;
}

bool SceneRenderer::init(std::string& why) {
  if (!meshProgram_.build("mesh", kMeshVertex, kMeshFragment, why)) return false;
  if (!skyProgram_.build("sky", kSkyVertex, kSkyFragment, why)) return false;
  const ShaderProgram& m = meshProgram_;
  u_ = {m.uniform("u_model"),   m.uniform("u_viewProj"),    m.uniform("u_normalMatrix"),
        m.uniform("u_colour"),  m.uniform("u_pattern"),     m.uniform("u_flags"),
        m.uniform("u_toLight"), m.uniform("u_lightColour"), m.uniform("u_ambient"),
        m.uniform("u_camera"),  m.uniform("u_fogColour"),   m.uniform("u_fog")};
  const ShaderProgram& s = skyProgram_;
  sky_ = {s.uniform("u_invViewProj"), s.uniform("u_camera"),  s.uniform("u_top"),
          s.uniform("u_horizon"),     s.uniform("u_toLight"), s.uniform("u_lightColour")};
  for (Primitive p : {Primitive::Box, Primitive::Plane, Primitive::Sphere, Primitive::Cylinder})
    meshes_[static_cast<int>(p)] = upload(p, 1.0f);
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

const SceneRenderer::GpuMesh& SceneRenderer::meshFor(const MeshRenderer& r) {
  if (r.mesh != Primitive::Capsule) return meshes_[static_cast<int>(r.mesh)];
  const float height = std::max(r.size.y, 0.001f);
  const float ratio = std::clamp(std::max(r.size.x, r.size.z) / height, 0.05f, 1.0f);
  const int key = static_cast<int>(std::lround(ratio * 100.0f));
  auto it = capsules_.find(key);
  if (it == capsules_.end())
    it = capsules_.emplace(key, upload(Primitive::Capsule, static_cast<float>(key) / 100.0f)).first;
  return it->second;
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
}

void SceneRenderer::drawMesh(const Draw& d) {
  const MeshRenderer& r = *d.renderer;
  const GpuMesh& mesh = meshFor(r);
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(d.model));
  glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(u_.colour, 1, glm::value_ptr(r.color));
  int pattern = patternOf(r.texture);
  const glm::vec3 scaled{glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                         glm::length(glm::vec3(d.model[2]))};
  if (!pattern && r.texture.empty() && r.mesh == Primitive::Box && scaled.x * scaled.z >= kGridArea)
    pattern = kGridPattern;
  glUniform1i(u_.pattern, pattern);
  glUniform1i(u_.flags, (r.emissive ? kEmissive : 0) | (r.mesh == Primitive::Box ? kOutline : 0));
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::render(Engine&, glm::ivec2 drawable, glm::vec4 emptyColour) {
  drawn_ = 0;
  glViewport(0, 0, drawable.x, drawable.y);
  glDepthMask(GL_TRUE);
  Camera* camera = Camera::main();
  if (!camera) {
    glClearColor(emptyColour.r, emptyColour.g, emptyColour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  const glm::mat4 camWorld = camera->transform().localToWorldMatrix();
  const glm::vec3 eye{camWorld[3]};
  // The engine looks along +Z; GL's view space looks along -Z, hence the flip of Z (which also
  // mirrors the triangles' winding on screen: front faces are clockwise below).
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(camWorld);
  const float aspect = static_cast<float>(drawable.x) / static_cast<float>(std::max(drawable.y, 1));
  const glm::mat4 proj = glm::perspective(glm::radians(camera->fieldOfView), aspect,
                                          camera->nearClip, camera->farClip);
  viewProj_ = proj * view;

  glm::vec3 toLight = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.3f));
  glm::vec3 lightColour{0.9f};
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};
  if (DirectionalLight* light = DirectionalLight::main()) {
    toLight = -glm::normalize(light->transform().forward());
    lightColour = light->color * light->intensity;
    ambient = light->ambient;
  }

  glDisable(GL_BLEND);

  opaque_.clear();
  blended_.clear();
  MeshRenderer::active().forEach([&](const MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || r.color.a <= 0.0f) return;
    const glm::mat4 model =
        glm::scale(glm::translate(r.transform().localToWorldMatrix(), r.offset), r.size);
    const glm::vec3 centre{model[3]};
    const float radius = 0.5f * glm::length(glm::vec3(glm::length(glm::vec3(model[0])),
                                                      glm::length(glm::vec3(model[1])),
                                                      glm::length(glm::vec3(model[2]))));
    if (outside(viewProj_, centre, radius)) return;
    (r.color.a < 1.0f ? blended_ : opaque_).push_back({&r, model, glm::distance(centre, eye)});
  });

  meshProgram_.use();
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3fv(u_.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(u_.lightColour, 1, glm::value_ptr(lightColour));
  glUniform3fv(u_.ambient, 1, glm::value_ptr(ambient));
  glUniform3fv(u_.camera, 1, glm::value_ptr(eye));
  glUniform3fv(u_.fogColour, 1, glm::value_ptr(glm::vec3(camera->skyHorizon)));
  glUniform2f(u_.fog, camera->fogStart, camera->fogEnd);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // Near to far, so the depth test rejects hidden fragments before they are shaded.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
  for (const Draw& d : opaque_) drawMesh(d);
  // The sky after the opaque meshes, at the far plane, so only the pixels they left are shaded.
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  drawSky(*camera, glm::inverse(viewProj_), eye, toLight, lightColour);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  meshProgram_.use();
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
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  drawn_ = static_cast<int>(opaque_.size() + blended_.size());
}

}  // namespace engine
