#include "engine/render/occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kNone = std::numeric_limits<float>::max();
// A cell counts as covered only when every corner lies this far (pixels) inside the face: the
// renderer's own rules for pixels on an edge then never matter.
constexpr float kMargin = 0.5f;

glm::vec4 corner(const glm::mat4& mvp, int i) {
  return mvp *
         glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
}

// The box's faces by corner (bit 0: +x, bit 1: +y, bit 2: +z), each going round its edge: -x,
// +x, -y, +y, -z, +z.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

}  // namespace

void OcclusionBuffer::begin(const glm::mat4& viewProj, glm::vec3 eye, glm::ivec2 pixels,
                            float nearW, int cellPixels) {
  viewProj_ = viewProj;
  eye_ = eye;
  pixels_ = glm::vec2(std::max(pixels.x, 1), std::max(pixels.y, 1));
  nearW_ = nearW;
  cell_ = static_cast<float>(std::max(cellPixels, 1));
  size_ = {static_cast<int>(std::ceil(pixels_.x / cell_)),
           static_cast<int>(std::ceil(pixels_.y / cell_))};
  depth_.assign(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y), kNone);
}

void OcclusionBuffer::addBox(const glm::mat4& model) {
  const glm::mat4 mvp = viewProj_ * model;
  glm::vec4 c[8];
  for (int i = 0; i < 8; ++i) c[i] = corner(mvp, i);
  // The eye in the box's own space: a face faces it when it is beyond the face's plane.
  const glm::vec3 e{glm::inverse(model) * glm::vec4(eye_, 1.0f)};
  // Each face whole: split in two triangles, the cells along the diagonal would be in neither.
  for (int k = 0; k < 6; ++k) {
    const float side = e[k / 2];
    if (k % 2 == 0 ? side >= -0.5f : side <= 0.5f) continue;
    const auto& f = kFaces[k];
    addFace(c[f[0]], c[f[1]], c[f[2]], c[f[3]]);
  }
}

void OcclusionBuffer::addFace(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c,
                              const glm::vec4& d) {
  // Clipped to the near plane (w >= nearW): at most five corners.
  const glm::vec4 in[4] = {a, b, c, d};
  Corner out[5];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec4& p = in[i];
    const glm::vec4& q = in[(i + 1) % 4];
    const bool pIn = p.w >= nearW_, qIn = q.w >= nearW_;
    const auto keep = [&](const glm::vec4& v) {
      out[n++] = {
          glm::vec2((v.x / v.w * 0.5f + 0.5f) * pixels_.x, (v.y / v.w * 0.5f + 0.5f) * pixels_.y),
          v.w};
    };
    if (pIn) keep(p);
    if (pIn != qIn) keep(p + (q - p) * ((nearW_ - p.w) / (q.w - p.w)));
  }
  if (n >= 3) fill(out, n);
}

void OcclusionBuffer::fill(const Corner* polygon, int count) {
  glm::vec2 lo{kNone}, hi{-kNone};
  float area = 0.0f;
  for (int i = 0; i < count; ++i) {
    lo = glm::min(lo, polygon[i].screen);
    hi = glm::max(hi, polygon[i].screen);
    const glm::vec2 p = polygon[i].screen, q = polygon[(i + 1) % count].screen;
    area += p.x * q.y - q.x * p.y;
  }
  if (std::abs(area) < 1.0f) return;  // edge-on or smaller than a pixel
  const float winding = area > 0.0f ? 1.0f : -1.0f;
  // Cells whose whole square may lie inside: those between the polygon's bounds.
  const int x0 = std::max(0, static_cast<int>(std::ceil(lo.x / cell_)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y / cell_)));
  const int x1 = std::min(size_.x, static_cast<int>(std::floor(hi.x / cell_)));
  const int y1 = std::min(size_.y, static_cast<int>(std::floor(hi.y / cell_)));
  if (x0 >= x1 || y0 >= y1) return;
  // Each edge as a line a·p + c, positive inside, in pixels from the edge.
  struct Edge {
    glm::vec2 a;
    float c;
  };
  Edge edges[5];
  for (int i = 0; i < count; ++i) {
    const glm::vec2 p = polygon[i].screen, q = polygon[(i + 1) % count].screen;
    const glm::vec2 d = q - p;
    const float len = glm::length(d);
    if (len <= 0.0f) return;
    const glm::vec2 inward = winding * glm::vec2(-d.y, d.x) / len;
    edges[i] = {inward, -glm::dot(inward, p) - kMargin};
  }
  // 1/w is affine across the screen on a flat face: its plane through the widest corner fan.
  int best = 1;
  float widest = 0.0f;
  for (int i = 1; i + 1 < count; ++i) {
    const glm::vec2 u = polygon[i].screen - polygon[0].screen;
    const glm::vec2 v = polygon[i + 1].screen - polygon[0].screen;
    const float a2 = std::abs(u.x * v.y - u.y * v.x);
    if (a2 > widest) widest = a2, best = i;
  }
  const Corner& p0 = polygon[0];
  const Corner& p1 = polygon[best];
  const Corner& p2 = polygon[best + 1];
  const glm::vec2 u = p1.screen - p0.screen, v = p2.screen - p0.screen;
  const float det = u.x * v.y - u.y * v.x;
  if (std::abs(det) < 1e-6f) return;
  const float i0 = 1.0f / p0.w, du = 1.0f / p1.w - i0, dv = 1.0f / p2.w - i0;
  const float ax = (du * v.y - dv * u.y) / det, ay = (dv * u.x - du * v.x) / det;
  const float ac = i0 - ax * p0.screen.x - ay * p0.screen.y;
  // At each cell corner: 1/w there when it lies inside, or below zero when not.
  const auto at = [&](float x, float y) {
    for (int i = 0; i < count; ++i)
      if (edges[i].a.x * x + edges[i].a.y * y + edges[i].c < 0.0f) return -1.0f;
    return ax * x + ay * y + ac;
  };
  // A cell is covered when its four corners are, at the farthest of their depths (the least
  // 1/w); corners are shared by rows of cells.
  const int across = x1 - x0 + 1;
  std::vector<float>& below = below_;
  std::vector<float>& above = above_;
  below.resize(static_cast<std::size_t>(across));
  above.resize(below.size());
  for (int x = 0; x < across; ++x)
    below[static_cast<std::size_t>(x)] =
        at(static_cast<float>(x0 + x) * cell_, static_cast<float>(y0) * cell_);
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < across; ++x)
      above[static_cast<std::size_t>(x)] =
          at(static_cast<float>(x0 + x) * cell_, static_cast<float>(y + 1) * cell_);
    for (int x = x0; x < x1; ++x) {
      const auto i = static_cast<std::size_t>(x - x0);
      const float least = std::min({below[i], below[i + 1], above[i], above[i + 1]});
      if (least <= 0.0f) continue;
      float& d = depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) +
                        static_cast<std::size_t>(x)];
      d = std::min(d, 1.0f / least);
    }
    std::swap(below, above);
  }
}

bool OcclusionBuffer::hidden(const glm::mat4& model) const {
  if (depth_.empty()) return false;
  const glm::mat4 mvp = viewProj_ * model;
  glm::vec2 lo{kNone}, hi{-kNone};
  float nearest = kNone;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 v = corner(mvp, i);
    if (v.w < nearW_) return false;  // reaches the eye's plane: its picture is unbounded
    const glm::vec2 s{(v.x / v.w * 0.5f + 0.5f) * pixels_.x, (v.y / v.w * 0.5f + 0.5f) * pixels_.y};
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
    nearest = std::min(nearest, v.w);
  }
  // The cells its pixels can fall in, one more on each side for rounding.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x / cell_)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y / cell_)) - 1);
  const int x1 = std::min(size_.x - 1, static_cast<int>(std::floor(hi.x / cell_)) + 1);
  const int y1 = std::min(size_.y - 1, static_cast<int>(std::floor(hi.y / cell_)) + 1);
  if (x0 > x1 || y0 > y1) return false;  // off the picture: the view's own test decides
  // A little nearer than its nearest corner, so a box touching an occluder stays drawn.
  const float limit = nearest * (1.0f - 1e-4f) - 1e-4f;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) +
                 static_cast<std::size_t>(x)] >= limit)
        return false;
  return true;
}

}  // namespace engine
