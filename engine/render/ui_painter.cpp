// The 2D layer's batching, textures and shader.
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "engine/core/log.h"
#include "engine/render/built_in_icons.h"
#include "engine/render/gl.h"

namespace engine {

namespace {

// Modes of the one UI shader, kept in the vertex's shape.w.
constexpr float kSolid = 0.0f;
constexpr float kTextured = 1.0f;
constexpr float kText = 2.0f;
constexpr float kTextOutline = 3.0f;  // the glyph grown by a few pixels, drawn under it
constexpr float kNoClip = 1.0e6f;     // half size of a shape that never clips (fans, arcs)

// Positions are in UI units with the origin at the bottom left and y upwards. On an 800 by 600
// screen (400, 150) becomes (0, -0.5) in clip space. The shape is flat because the vertices of one
// primitive all carry the same one.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_shape;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
out vec2 v_local;
flat out vec4 v_shape;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_local = a_local;
  v_shape = a_shape;
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What the coverage shaders share: their inputs, and a rounded rectangle's signed distance at
// this pixel (half size `h`, corner radius `r`, centred on v_local's origin).
constexpr const char* kShapeHead = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
in vec2 v_local;
flat in vec4 v_shape;
out vec4 o_colour;
float roundedBox(vec2 h, float r) {
  vec2 q = abs(v_local) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
)";

// One texture lookup and one derivative for every mode: a software renderer runs both sides of a
// branch, so text and shapes share them and only the last steps are chosen.
constexpr const char* kFragment = R"(
void main() {
  float mode = v_shape.w;
  bool text = mode > 1.5;
  vec4 t = texture(u_texture, v_uv);
  // Text: how far outside the glyph's edge, in distance-field units (the outline takes the
  // field's outer half: the glyph grown by about a twentieth of an em). Shapes: the rounded
  // rectangle's signed distance.
  float dist = text ? (mode > 2.5 ? 0.27 : 0.5) - t.r : roundedBox(v_shape.xy, v_shape.z);
  float w = fwidth(dist);
  // A smooth step over 1.4 of the field's pixel widths for text, a linear one-pixel ramp for shapes.
  float x = clamp(0.5 - dist / (text ? 2.0 * max(w * 0.7, 0.01) : max(w, 0.001)), 0.0, 1.0);
  vec4 c = v_colour * (mode > 0.5 && !text ? t : vec4(1.0));
  c.a *= text ? x * x * (3.0 - 2.0 * x) : x;
  o_colour = c;
}
)";

// A sprite and, under it, its dark copy grown by HALO units (a touch control's rim), composed as
// the two blended layers would be: one pass over the pixels, not two. A program of its own, so
// the other shapes do not pay for its second lookup.
constexpr const char* kHaloFragment = R"(
float cover(vec2 h, float r) {
  float d = roundedBox(h, r);
  return clamp(0.5 - d / max(fwidth(d), 0.001), 0.0, 1.0);
}
void main() {
  vec4 top = v_colour * texture(u_texture, v_uv);
  float a = top.a * cover(v_shape.xy, v_shape.z);
  vec2 grown = v_shape.xy + HALO;
  vec2 uvUnder = 0.5 + (v_uv - 0.5) * v_shape.xy / grown;
  float under = HALO_ALPHA * texture(u_texture, uvUnder).a * cover(grown, v_shape.z + HALO);
  float all = a + under * (1.0 - a);
  o_colour = vec4(top.rgb * (a / max(all, 1.0e-5)), all);
}
)";

// Square sprites on whole pixels: the texture's own alpha gives their shape, so no coverage.
constexpr const char* kSpriteFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
  o_colour = v_colour * texture(u_texture, v_uv);
}
)";

// Square solid quads on whole pixels: every covered pixel is fully inside, so the colour is all.
constexpr const char* kFlatFragment = R"(
in vec4 v_colour;
out vec4 o_colour;
void main() {
  o_colour = v_colour;
}
)";

// The caller owns the texture, and data must hold one byte per pixel for GL_RED, four otherwise.
// Rows are tightly packed, so the unpack alignment drops to 1: with the default of 4, a
// one-channel image 5 wide would be read at 8 bytes a row. The filters are set because the default
// minifying filter expects mipmaps, which are not made here.
unsigned makeTexture(int w, int h, GLenum format, const std::uint8_t* data, bool smooth) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format,
               GL_UNSIGNED_BYTE, data);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

UiPainter::UiPainter() = default;

// Needs the GL context that made these objects to be current. A built-in icon without pixels holds
// texture 0, which GL ignores on deletion.
UiPainter::~UiPainter() {
  for (auto& [key, s] : sprites_) glDeleteTextures(1, &s.texture);
  for (auto& [key, s] : builtIn_) glDeleteTextures(1, &s.texture);
  if (white_) glDeleteTextures(1, &white_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  if (keptTexture_) glDeleteTextures(1, &keptTexture_);
  if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiPainter::init(std::string& why) {
  if (!program_.build("ui", kVertex, std::string(kShapeHead) + kFragment, why)) return false;
  const std::string halo = "#define HALO " + std::to_string(kHalo) + "\n#define HALO_ALPHA " +
                           std::to_string(kHaloColour.a) + "\n" + kShapeHead + kHaloFragment;
  if (!haloed_.build("ui-haloed", kVertex, halo, why)) return false;
  if (!flat_.build("ui-flat", kVertex, kFlatFragment, why)) return false;
  if (!sprite_.build("ui-sprite", kVertex, kSpriteFragment, why)) return false;
  font_ = FontAtlas::prepared(FontAtlas::defaultFont(), why);
  if (!font_) return false;
  uScreen_ = program_.uniform("u_screen");
  program_.use();
  glUniform1i(program_.uniform("u_texture"), 0);
  uFlatScreen_ = flat_.uniform("u_screen");
  uSpriteScreen_ = sprite_.uniform("u_screen");
  uHaloedScreen_ = haloed_.uniform("u_screen");
  haloed_.use();
  glUniform1i(haloed_.uniform("u_texture"), 0);
  sprite_.use();
  glUniform1i(sprite_.uniform("u_texture"), 0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = makeTexture(1, 1, GL_RGBA, white, false);
  fontTexture_ = makeTexture(font_->width(), font_->height(), GL_RED, font_->pixels().data(), true);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto attrib = [](GLuint at, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, offsetof(Vertex, pos));
  attrib(1, 2, offsetof(Vertex, uv));
  attrib(2, 4, offsetof(Vertex, colour));
  attrib(3, 2, offsetof(Vertex, local));
  attrib(4, 4, offsetof(Vertex, shape));
  glBindVertexArray(0);
  return true;
}

// Starts a new queue; the drawing calls add to it and end() shows it. Both sizes are held to at
// least 1, so later divisions by them cannot hit zero. The pixel scale comes from the height: 1080
// pixels over 720 units gives 1.5.
void UiPainter::begin(glm::vec2 uiSize, glm::ivec2 drawable) {
  ++frame_;
  uiSize_ = glm::max(uiSize, glm::vec2(1.0f));
  drawable_ = glm::max(drawable, glm::ivec2(1));
  pixelScale_ = static_cast<float>(drawable_.y) / uiSize_.y;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  coversScreen_ = false;
}

// Opens a shaped batch unless the last one already has this texture. A batch is a run of indices
// starting at the present end of the list, so whoever calls this must append its indices next and
// raise the last batch's count.
void UiPainter::useTexture(unsigned texture) {
  if (batches_.empty() || batches_.back().pass != Pass::Shaped ||
      batches_.back().texture != texture)
    batches_.push_back({texture, Pass::Shaped, indices_.size(), 0});
}

// The flat shader samples nothing, so the texture is only a filler and does not split batches.
// Opaque and Flat still stay apart, because one draws without blending.
void UiPainter::useFlat(Pass pass) {
  if (batches_.empty() || batches_.back().pass != pass)
    batches_.push_back({white_, pass, indices_.size(), 0});
}

// Picks the cheapest pass that gives the same pixels. With 1280 by 720 units on 1920 by 1080
// pixels, an edge at 10 lands on pixel 15 and may be flat, while one at 11 lands on 16.5 and needs
// the shaped pass to soften it.
UiPainter::Pass UiPainter::flatPass(const Rect& r, float minAlpha) const {
  const glm::vec2 scale = glm::vec2(drawable_) / uiSize_;
  const auto onPixel = [&](float units, int axis) {
    if (units <= 0.0f || units >= uiSize_[axis]) return true;  // the screen's edge clips it
    const float px = units * scale[axis];
    // The small tolerance takes up float rounding in the scaling.
    return std::abs(px - std::round(px)) < 1.0e-3f;
  };
  const glm::vec2 hi = r.max();
  if (!onPixel(r.min.x, 0) || !onPixel(hi.x, 0) || !onPixel(r.min.y, 1) || !onPixel(hi.y, 1))
    return Pass::Shaped;
  return minAlpha >= 1.0f ? Pass::Opaque : Pass::Flat;
}

// An opaque rectangle over the whole screen hides everything queued so far, so the queue is
// emptied. Call it before queueing that rectangle, or it would be dropped too. The flag tells
// end() that nothing underneath shows through, which is what allows the frame to be kept as a
// picture.
void UiPainter::dropHidden(const Rect& r) {
  const glm::vec2 hi = r.max();
  if (r.min.x > 0.0f || r.min.y > 0.0f || hi.x < uiSize_.x || hi.y < uiSize_.y) return;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  coversScreen_ = true;
}

void UiPainter::quad(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour, float radius,
                     float mode, unsigned texture) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f || colour.a <= 0.0f) return;
  Pass pass = Pass::Shaped;
  if (mode == kSolid && radius <= 0.0f) pass = flatPass(r, colour.a);
  if (mode == kTextured && radius <= 0.0f && flatPass(r, 0.0f) != Pass::Shaped) pass = Pass::Sprite;
  if (pass == Pass::Opaque) dropHidden(r);
  if (pass == Pass::Shaped && mode == kSolid && radius > 0.0f && solidInParts(r, colour, radius))
    return;
  piece(r, r, uv0, uv1, colour, radius, mode, texture, pass);
}

// Returns false with nothing queued when the shape is too small, and quad then draws it in one
// piece.
bool UiPainter::solidInParts(const Rect& r, glm::vec4 colour, float radius) {
  // A solid rounded shape's coverage is 1 wherever it lies more than half a pixel inside its
  // outline, so only a thin ring along the edges and the rounded corners need the coverage
  // shader; the inside is drawn with the flat shader (no blending when opaque). The pieces share
  // their edges exactly, so every pixel is still drawn once, with the colour it had before.
  const glm::vec2 half = r.size * 0.5f;
  const float rad = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const float ring = 2.0f / pixelScale_;  // two pixels: the shader's ramp is one
  // Take 100 by 60 units at scale 1 with radius 12: ring is 2 and inset 12, so the shape needs at
  // least 40 each way and is split. The middle then spans x 2 to 98 and y 12 to 48, and the two
  // bands x 12 to 88, y 2 to 12 and y 48 to 58.
  const float inset = std::max(rad, ring);
  const glm::vec2 lo = r.min, hi = r.max();
  // Too small to gain from: the inside would be a sliver.
  if (r.size.x < 2.0f * inset + 8.0f * ring || r.size.y < 2.0f * inset + 8.0f * ring) return false;
  const Pass inside = colour.a >= 1.0f ? Pass::Opaque : Pass::Flat;
  // The full rectangle goes along with each part, so the shader still measures distance to the
  // real outline and not to the part's own edges.
  const auto part = [&](glm::vec2 a, glm::vec2 b, Pass pass) {
    piece(r, Rect{a, b - a}, {0, 0}, {1, 1}, colour, rad, kSolid, white_, pass);
  };
  // Rows from the bottom: the bottom band (corners and edge), the middle, the top band.
  const float y0 = lo.y + inset, y1 = hi.y - inset;
  const float x0 = lo.x + inset, x1 = hi.x - inset;
  const float rx0 = lo.x + ring, rx1 = hi.x - ring;
  const float ry0 = lo.y + ring, ry1 = hi.y - ring;
  // The ring and the corners (shaped).
  part({lo.x, lo.y}, {x0, y0}, Pass::Shaped);
  // The shaped parts are queued together before the inside ones, so the whole shape adds few
  // batches.
  part({x0, lo.y}, {x1, ry0}, Pass::Shaped);
  part({x1, lo.y}, {hi.x, y0}, Pass::Shaped);
  part({lo.x, y0}, {rx0, y1}, Pass::Shaped);
  part({rx1, y0}, {hi.x, y1}, Pass::Shaped);
  part({lo.x, y1}, {x0, hi.y}, Pass::Shaped);
  part({x0, ry1}, {x1, hi.y}, Pass::Shaped);
  part({x1, y1}, {hi.x, hi.y}, Pass::Shaped);
  // The inside (flat): the middle band between the ring's sides, and the bands between the
  // corners above and below it.
  part({rx0, y0}, {rx1, y1}, inside);
  // When the radius is no larger than the ring, inset equals ring, and these bands would have no
  // height.
  if (ry0 < y0) {
    part({x0, ry0}, {x1, y0}, inside);
    part({x0, y1}, {x1, ry1}, inside);
  }
  return true;
}

void UiPainter::piece(const Rect& whole, const Rect& r, glm::vec2 uv0, glm::vec2 uv1,
                      glm::vec4 colour, float radius, float mode, unsigned texture, Pass pass) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  if (pass == Pass::Sprite) {
    if (batches_.empty() || batches_.back().pass != pass || batches_.back().texture != texture)
      batches_.push_back({texture, pass, indices_.size(), 0});
  } else if (pass != Pass::Shaped) {
    useFlat(pass);
  } else if (mode != kSolid || batches_.empty() || batches_.back().pass != Pass::Shaped) {
    // Solid shapes sample nothing, so they join whatever shaped batch is open.
    useTexture(mode == kSolid ? white_ : texture);
  }
  // The shape is the whole rectangle's; a piece of it carries its own corners' place in it.
  const glm::vec2 half = whole.size * 0.5f;
  const glm::vec4 shape{half, std::clamp(radius, 0.0f, std::min(half.x, half.y)), mode};
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const glm::vec2 c = whole.center();
  const glm::vec2 lo = r.min, hi = r.max();
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (const glm::vec2& p : corners) {
    const glm::vec2 t = (p - whole.min) / whole.size;
    vertices_.push_back({p, glm::mix(uv0, uv1, t), colour, p - c, shape});
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().count += 6;
}

void UiPainter::rect(const Rect& r, glm::vec4 colour, float radius) {
  quad(r, {0, 0}, {1, 1}, colour, radius, kSolid, white_);
}

void UiPainter::rim(const Rect& r, glm::vec4 colour, float radius, float width) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f || colour.a <= 0.0f) return;
  const glm::vec2 half = r.size * 0.5f;
  const float rad = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // The corners take the whole radius (their curve), the edges between them the band's width.
  const float inset = std::max(rad, width);
  if (2.0f * inset >= std::min(r.size.x, r.size.y)) {
    quad(r, {0, 0}, {1, 1}, colour, radius, kSolid, white_);  // too small for a hole
    return;
  }
  const glm::vec2 lo = r.min, hi = r.max();
  const float x0 = lo.x + inset, x1 = hi.x - inset, y0 = lo.y + inset, y1 = hi.y - inset;
  const auto part = [&](glm::vec2 a, glm::vec2 b) {
    piece(r, Rect{a, b - a}, {0, 0}, {1, 1}, colour, rad, kSolid, white_, Pass::Shaped);
  };
  part({lo.x, lo.y}, {x0, y0});
  part({x1, lo.y}, {hi.x, y0});
  part({lo.x, y1}, {x0, hi.y});
  part({x1, y1}, {hi.x, hi.y});
  part({x0, lo.y}, {x1, lo.y + width});
  part({x0, hi.y - width}, {x1, hi.y});
  part({lo.x, y0}, {lo.x + width, y1});
  part({hi.x - width, y0}, {hi.x, y1});
}

// The corner colours are blended across the quad by the rasteriser. The lower of the two alphas
// decides the pass, so only a gradient opaque at both ends can skip blending or hide what is below
// it.
void UiPainter::gradient(const Rect& r, glm::vec4 bottom, glm::vec4 top) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  const Pass pass = flatPass(r, std::min(bottom.a, top.a));
  if (pass == Pass::Opaque) dropHidden(r);
  if (pass != Pass::Shaped)
    useFlat(pass);
  else if (batches_.empty() || batches_.back().pass != Pass::Shaped)
    useTexture(white_);
  const glm::vec2 half = r.size * 0.5f;
  const glm::vec4 shape{half, 0.0f, kSolid};
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const glm::vec2 c = r.center();
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const glm::vec2& k : corners)
    vertices_.push_back({c + k * half, {0, 0}, k.y < 0 ? bottom : top, k * half, shape});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().count += 6;
}

// Without a texture the area is filled with the tint instead, keeping the same corners.
void UiPainter::sprite(const Rect& r, const Sprite& s, glm::vec4 tint, float radius,
                       glm::vec2 uvMin, glm::vec2 uvMax) {
  const unsigned t = spriteTexture(s);
  if (!t) {
    rect(r, tint, radius);
    return;
  }
  quad(r, uvMin, uvMax, tint, radius, kTextured, t);
}

void UiPainter::spriteHalo(const Rect& r, const Sprite& s, float radius) {
  sprite(Rect{r.min - glm::vec2(kHalo), r.size + glm::vec2(2.0f * kHalo)}, s, kHaloColour,
         radius + kHalo);
}

void UiPainter::haloedSprite(const Rect& r, const Sprite& s, glm::vec4 tint, float radius) {
  const unsigned t = spriteTexture(s);
  if (!t || r.size.x <= 0.0f || r.size.y <= 0.0f || tint.a <= 0.0f) {
    spriteHalo(r, s, radius);
    sprite(r, s, tint, radius);
    return;
  }
  if (batches_.empty() || batches_.back().pass != Pass::Haloed || batches_.back().texture != t)
    batches_.push_back({t, Pass::Haloed, indices_.size(), 0});
  // One quad over the grown rectangle; its texture coordinates run on past the sprite's edges
  // (where the sprite's own coverage is nil), and the shape is the sprite's.
  const glm::vec2 half = r.size * 0.5f;
  const glm::vec4 shape{half, std::clamp(radius, 0.0f, std::min(half.x, half.y)), kTextured};
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const glm::vec2 c = r.center();
  const glm::vec2 lo = r.min - glm::vec2(kHalo), hi = r.max() + glm::vec2(kHalo);
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (const glm::vec2& p : corners)
    vertices_.push_back({p, (p - r.min) / r.size, tint, p - c, shape});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().count += 6;
}

void UiPainter::radial(const Rect& r, float startAngle, float fraction, glm::vec4 colour,
                       const Sprite* s) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0.0f || colour.a <= 0.0f) return;
  const unsigned t = s ? spriteTexture(*s) : 0;
  const float mode = t ? kTextured : kSolid;
  if (t || batches_.empty() || batches_.back().pass != Pass::Shaped) useTexture(t ? t : white_);
  const glm::vec2 c = r.center();
  const glm::vec2 half = r.size * 0.5f;
  const glm::vec4 shape{kNoClip, kNoClip, 0.0f, mode};
  // Points on the rectangle's outline, one every few degrees, by projecting the direction onto
  // the box (so the fill covers the corners too).
  const auto onBox = [&](float angle) {
    const glm::vec2 d{std::sin(angle), std::cos(angle)};
    // Stretches the direction until its larger part is 1, so 45 degrees, about (0.71, 0.71),
    // reaches the corner (1, 1). Sine and cosine are never both zero, so the division holds.
    const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return d * k;  // in -1..1 box units
  };
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({c, {0.5f, 0.5f}, colour, {0, 0}, shape});
  // One step for each 5 degrees: a full turn takes 72, a quarter 18. At least two are used for a
  // tiny fill.
  const int steps = std::max(2, static_cast<int>(std::ceil(fraction * 72.0f)));
  for (int i = 0; i <= steps; ++i) {
    const float a = startAngle + fraction * 2.0f * std::numbers::pi_v<float> *
                                     static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 b = onBox(a);
    vertices_.push_back({c + b * half, (b + 1.0f) * 0.5f, colour, b * half, shape});
    if (i > 0) {
      // The centre is at base and rim point i at base + 1 + i, so each triangle joins the centre,
      // the previous rim point and this one.
      const auto v = base + 1 + static_cast<std::uint32_t>(i);
      indices_.insert(indices_.end(), {base, v - 1, v});
      batches_.back().count += 3;
    }
  }
}

// A band of quads between an inner and an outer radius, with the thickness split evenly about the
// given radius. Angles run as in radial, and a negative sweep turns the other way.
void UiPainter::arc(glm::vec2 centre, float radius, float thickness, float startAngle, float sweep,
                    glm::vec4 colour) {
  if (batches_.empty() || batches_.back().pass != Pass::Shaped) useTexture(white_);
  // With local (0, 0) and this huge half size the shader's distance is about minus a million, so
  // coverage is 1 throughout and the outline comes from the triangles alone.
  const glm::vec4 shape{kNoClip, kNoClip, 0.0f, kSolid};
  // Twelve steps per radian, so a full turn takes 75; short arcs still get 4.
  const int steps = std::max(4, static_cast<int>(std::abs(sweep) * 12.0f));
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i <= steps; ++i) {
    const float a = startAngle + sweep * static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 d{std::sin(a), std::cos(a)};
    // Fade the tail, so the spinner reads as moving.
    glm::vec4 c = colour;
    // Alpha climbs from 15% of the colour's own at the start to all of it at the end.
    c.a *= 0.15f + 0.85f * static_cast<float>(i) / static_cast<float>(steps);
    vertices_.push_back({centre + d * (radius - thickness * 0.5f), {0, 0}, c, {0, 0}, shape});
    vertices_.push_back({centre + d * (radius + thickness * 0.5f), {0, 0}, c, {0, 0}, shape});
    if (i > 0) {
      // Each step adds an inner and an outer vertex. v is this step's inner one, and v - 2 and v -
      // 1 are the pair before.
      const auto v = base + static_cast<std::uint32_t>(i) * 2;
      indices_.insert(indices_.end(), {v - 2, v - 1, v + 1, v - 2, v + 1, v});
      batches_.back().count += 6;
    }
  }
}

void UiPainter::text(std::string_view s, const Rect& r, float size, glm::vec4 colour,
                     TextAlignment alignment, bool outline) {
  if (s.empty() || colour.a <= 0.0f) return;
  glyphs_.clear();
  font_->layout(s, size, r, alignment, glyphs_);
  if (glyphs_.empty()) return;
  // The glyph quads are grown by the distance field's margin, which the bake included, so the
  // outline fits in the same quads: one more quad per glyph, in the same batch, which keeps text
  // readable on snow, sand and bright skies as well as on dark ones. Light text gets a dark
  // outline, dark text a light one; it sits a little low, so it also reads as a shadow.
  if (outline && size >= 14.0f) {
    const glm::vec2 drop{0.0f, -(size * 0.02f + 0.5f)};
    const float luminance = glm::dot(glm::vec3(colour), glm::vec3(0.3f, 0.59f, 0.11f));
    const glm::vec4 ring = luminance >= 0.45f ? glm::vec4(0.0f, 0.0f, 0.0f, 0.72f * colour.a)
                                              : glm::vec4(1.0f, 1.0f, 1.0f, 0.45f * colour.a);
    for (const FontAtlas::Quad& q : glyphs_)
      quad(Rect{q.rect.min + drop, q.rect.size}, q.uvMin, q.uvMax, ring, 0.0f, kTextOutline,
           fontTexture_);
  }
  for (const FontAtlas::Quad& q : glyphs_)
    quad(q.rect, q.uvMin, q.uvMax, colour, 0.0f, kText, fontTexture_);
}

// Cached by name. An icon that yields no pixels is stored with texture 0, so it is not looked up
// again each frame and sprite falls back to a plain rectangle. end() does not expire these
// entries.
unsigned UiPainter::builtInTexture(const Sprite& s) {
  auto it = builtIn_.find(s.name());
  if (it == builtIn_.end()) {
    SpriteTexture entry;
    entry.keep = builtInIcon(s.name());
    texturesChanged_ = true;
    if (entry.keep.hasPixels())
      entry.texture = makeTexture(entry.keep.width(), entry.keep.height(), GL_RGBA,
                                  entry.keep.pixels().data(), true);
    it = builtIn_.emplace(s.name(), std::move(entry)).first;
  }
  return it->second.texture;
}

// Returns 0 when there is nothing to sample. Textures are keyed by the address of the pixels, so
// sprites with the same address share one, and the pixels are uploaded only when the entry is
// made.
unsigned UiPainter::spriteTexture(const Sprite& s) {
  if (!s) return 0;
  if (!s.hasPixels()) return builtInTexture(s);
  const void* key = s.pixels().data();
  auto it = sprites_.find(key);
  if (it == sprites_.end()) {
    SpriteTexture entry;
    entry.keep = s;
    // GL may hand out a name freed earlier, so equal texture numbers do not prove equal pictures.
    // The flag stops end() from reusing a kept frame on that evidence.
    texturesChanged_ = true;
    entry.texture = makeTexture(s.width(), s.height(), GL_RGBA, s.pixels().data(), true);
    it = sprites_.emplace(key, std::move(entry)).first;
  }
  // Stamped on each use, so a texture in this frame's queue cannot be expired by end() before it
  // is drawn.
  it->second.lastUsed = frame_;
  return it->second.texture;
}

void UiPainter::end() {
  // Sprites that left the screen a while ago give their texture back.
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (frame_ - it->second.lastUsed > kSpriteTextureFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = sprites_.erase(it);
      texturesChanged_ = true;
    } else {
      ++it;
    }
  }
  reused_ = false;
  redrawnShare_ = 0.0f;
  // The drawable holds the kept queue's screen: the window said so, or its presents keep it and
  // the last frame was one (a frame of the 3D view leaves no kept queue).
  const bool kept = screenKept_ || presentKeeps_;
  screenKept_ = false;
  if (!coversScreen_) {
    keptValid_ = false;
    pictureValid_ = false;
    lastDrawCalls_ = 0;
    if (indices_.empty()) return;
    redrawnShare_ = 1.0f;
    drawBatches();
    return;
  }
  // A screen that covers the whole drawable and queues the quads of the one before it (a menu)
  // is drawn again only where they changed (a button's highlight), under a scissor: straight onto
  // the drawable when it still holds the one before, else into a picture kept of it, which is
  // then copied onto the screen. The same screen again is only copied, or not even that when the
  // drawable still holds it.
  const bool comparable = keptValid_ && !texturesChanged_ && sameShape();
  Rect changed;
  const bool changedSome = comparable && changedArea(changed);
  if (comparable && !changedSome) {
    if (kept) {
      reused_ = true;
      screenKept_ = true;
      return;
    }
    if (pictureValid_) {
      reused_ = true;
      showPicture();
      return;
    }
  }
  lastDrawCalls_ = 0;
  const auto drawChanged = [&] {
    const glm::vec2 scale = glm::vec2(drawable_) / uiSize_;
    // Two pixels more on every side: the coverage ramps of the shapes' edges.
    const glm::ivec2 lo =
        glm::clamp(glm::ivec2(glm::floor(changed.min * scale)) - 2, glm::ivec2(0), drawable_);
    const glm::ivec2 hi =
        glm::clamp(glm::ivec2(glm::ceil(changed.max() * scale)) + 2, glm::ivec2(0), drawable_);
    const glm::ivec2 size = glm::max(hi - lo, glm::ivec2(0));
    redrawnShare_ = static_cast<float>(size.x) * static_cast<float>(size.y) /
                    (static_cast<float>(drawable_.x) * static_cast<float>(drawable_.y));
    glEnable(GL_SCISSOR_TEST);
    glScissor(lo.x, lo.y, size.x, size.y);
    drawBatches();
    glDisable(GL_SCISSOR_TEST);
  };
  if (kept && changedSome) {
    drawChanged();
    keep();
    pictureValid_ = false;  // the picture is the screen before this one
    return;
  }
  if (presentKeeps_) {
    redrawnShare_ = 1.0f;
    drawBatches();
    keep();
    pictureValid_ = false;
    return;
  }
  if (!preparePicture()) {
    // No picture to keep: draw straight onto the screen, as without one.
    redrawnShare_ = 1.0f;
    drawBatches();
    keep();
    pictureValid_ = false;
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
  if (changedSome && pictureValid_) {
    drawChanged();
  } else {
    redrawnShare_ = 1.0f;
    drawBatches();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  keep();
  pictureValid_ = true;
  showPicture();
}

bool UiPainter::preparePicture() {
  if (keptFbo_ && keptSize_ == drawable_) return true;
  if (!keptTexture_) glGenTextures(1, &keptTexture_);
  glBindTexture(GL_TEXTURE_2D, keptTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, drawable_.x, drawable_.y, 0, GL_RGB, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (!keptFbo_) glGenFramebuffers(1, &keptFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, keptTexture_, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  keptSize_ = complete ? drawable_ : glm::ivec2(0);
  return complete;
}

void UiPainter::showPicture() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, drawable_.x, drawable_.y, 0, 0, drawable_.x, drawable_.y,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool UiPainter::sameShape() const {
  if (keptQueueSize_ != drawable_ || keptUi_ != uiSize_ ||
      keptVertices_.size() != vertices_.size() || keptIndices_ != indices_ ||
      keptBatches_.size() != batches_.size())
    return false;
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    const Batch& a = batches_[i];
    const Batch& b = keptBatches_[i];
    if (a.texture != b.texture || a.pass != b.pass || a.first != b.first || a.count != b.count)
      return false;
  }
  return true;
}

bool UiPainter::changedArea(Rect& area) const {
  // Every triangle with a vertex that differs from the kept one's, where it was and where it is.
  glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  const auto differs = [&](std::uint32_t v) {
    return std::memcmp(&vertices_[v], &keptVertices_[v], sizeof(Vertex)) != 0;
  };
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const std::uint32_t* t = &indices_[i];
    if (!differs(t[0]) && !differs(t[1]) && !differs(t[2])) continue;
    for (int k = 0; k < 3; ++k) {
      for (const glm::vec2 p : {vertices_[t[k]].pos, keptVertices_[t[k]].pos}) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    }
  }
  if (lo.x > hi.x) return false;
  area = Rect{lo, hi - lo};
  return true;
}

// Remembers the queue just drawn for the next frame's comparison. The texture flag is cleared here
// and not in begin(), so a change made during frames that were not kept still counts later.
void UiPainter::keep() {
  keptVertices_ = vertices_;
  keptIndices_ = indices_;
  keptBatches_ = batches_;
  keptUi_ = uiSize_;
  keptQueueSize_ = drawable_;
  keptValid_ = true;
  texturesChanged_ = false;
}

void UiPainter::drawBatches() {
  glViewport(0, 0, drawable_.x, drawable_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  // State is changed only where it differs from the batch before.
  bool blending = false;
  // Each program gets the screen's size the first time it is used in the frame.
  struct Use {
    const ShaderProgram* program;
    int screen;
    bool set;
  } uses[] = {{&program_, uScreen_, false},
              {&flat_, uFlatScreen_, false},
              {&sprite_, uSpriteScreen_, false},
              {&haloed_, uHaloedScreen_, false}};
  const ShaderProgram* current = nullptr;
  unsigned bound = 0;
  for (const Batch& b : batches_) {
    if (!b.count) continue;
    const bool textured =
        b.pass == Pass::Shaped || b.pass == Pass::Sprite || b.pass == Pass::Haloed;
    Use& use = uses[b.pass == Pass::Shaped   ? 0
                    : b.pass == Pass::Sprite ? 2
                    : b.pass == Pass::Haloed ? 3
                                             : 1];
    if (use.program != current) {
      use.program->use();
      current = use.program;
      if (!use.set) {
        glUniform2f(use.screen, uiSize_.x, uiSize_.y);
        use.set = true;
      }
    }
    const bool blend = b.pass != Pass::Opaque;
    if (blend != blending) {
      if (blend)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
      blending = blend;
    }
    if (textured && b.texture != bound) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      bound = b.texture;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.first * sizeof(std::uint32_t)));
    ++lastDrawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine
