// Draws the 2D layer: rounded rectangles, sprites, radial fills and distance-field text, batched
// into as few draw calls as the texture changes allow. Coordinates are UI units (origin
// bottom-left); the painter maps them onto the whole drawable, so the UI scales with the window.
// Overlays (the busy indicator, the simulated ads) draw through the same calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/shader_program.h"
#include "engine/ui/rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Needs a current GL context. False, with the reason, when the shader or the font fails.
  bool init(std::string& why);

  // Starts a frame: the UI's size in units and the drawable's in pixels.
  void begin(glm::vec2 uiSize, glm::ivec2 drawable);
  // Draws everything queued since begin().
  void end();
  glm::vec2 uiSize() const { return uiSize_; }
  // Drawable pixels per UI unit.
  float pixelScale() const { return pixelScale_; }

  void rect(const Rect& r, glm::vec4 colour, float radius = 0.0f);
  // The band `width` wide just inside the outline of a rounded rectangle, its inside left
  // undrawn (a rim round something drawn over it): only the band's few pieces are shaded, and
  // they join the batch that is open.
  void rim(const Rect& r, glm::vec4 colour, float radius, float width);
  // A square-cornered rectangle shading from `bottom` to `top`.
  void gradient(const Rect& r, glm::vec4 bottom, glm::vec4 top);
  // A sprite in `r`, tinted; `uvMin..uvMax` picks part of it (fills).
  void sprite(const Rect& r, const Sprite& s, glm::vec4 tint, float radius = 0.0f,
              glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  // A sprite over a dark copy of itself (kHaloColour) grown by kHalo units all round, the rim that
  // keeps a touch control readable on any background: the two layers in one pass.
  static constexpr float kHalo = 2.0f;
  static constexpr glm::vec4 kHaloColour{0.0f, 0.0f, 0.0f, 0.45f};
  void haloedSprite(const Rect& r, const Sprite& s, glm::vec4 tint, float radius);
  // The dark copy alone, for a sprite drawn in part over it (a fill).
  void spriteHalo(const Rect& r, const Sprite& s, float radius);
  // A pie slice of `r`: from the `startAngle` (radians, 0 = up, clockwise) through
  // `fraction` of a full turn. With a sprite, the slice shows that part of it.
  void radial(const Rect& r, float startAngle, float fraction, glm::vec4 colour,
              const Sprite* s = nullptr);
  // A ring arc around `centre` (spinner): `thickness` wide, from `startAngle` over `sweep`.
  void arc(glm::vec2 centre, float radius, float thickness, float startAngle, float sweep,
           glm::vec4 colour);
  // Text of 14 units and up is outlined (dark round light text, light round dark text), so it
  // reads on any background; `outline` false leaves it bare (text on a panel of its own).
  void text(std::string_view s, const Rect& r, float size, glm::vec4 colour,
            TextAlignment alignment = TextAlignment::Center, bool outline = true);

  const FontAtlas& font() const { return *font_; }
  // Textures of sprites not drawn for this many frames are released.
  static constexpr int kSpriteTextureFrames = 120;
  std::size_t drawCalls() const { return lastDrawCalls_; }
  // True when what was queued since begin() starts with an opaque layer over the whole screen:
  // nothing under the UI can show, so the 3D pass may be left out.
  bool coversScreen() const { return coversScreen_; }
  // True when the last frame was the one before it again (a still menu) and was copied from the
  // kept picture instead of drawn.
  bool reusedLastFrame() const { return reused_; }
  // The share of the drawable the last frame drew (0 for a still frame, 1 for a whole one; a
  // screen that changed in places is drawn again only there).
  float redrawnShare() const { return redrawnShare_; }
  // The window says the drawable still holds what this painter last put there (it did not
  // present it, as nothing changed, or its presents copy and keep the drawable as it was): a still
  // frame then needs not even the copy, and a changed one is drawn again only where it changed.
  // Any other drawing onto the screen, or a present that may not keep it, forgets it.
  void screenKept(bool kept) { screenKept_ = kept; }
  // The window says its presents keep the drawable as it was: a screen covering it then never
  // needs the kept picture (drawn whole or in part straight onto the drawable, it stays there).
  void presentKeeps(bool keeps) { presentKeeps_ = keeps; }

 private:
  struct Vertex {
    glm::vec2 pos, uv;
    glm::vec4 colour;
    glm::vec2 local;  // from the shape's centre, in UI units
    glm::vec4 shape;  // half width, half height, corner radius, mode
  };
  // How a batch is drawn: shaped quads run the coverage shader (rounded corners, textures,
  // text) with blending; flat ones are square solid quads on whole pixels, which need no
  // coverage, and opaque flat ones need no blending either.
  // Sprites that are square and on whole pixels take their shape from their own alpha alone.
  // Haloed: a sprite over its dark copy (haloedSprite), by a program of its own.
  enum class Pass : std::uint8_t { Shaped, Flat, Opaque, Sprite, Haloed };
  struct Batch {
    unsigned texture;
    Pass pass;
    std::size_t first, count;
  };
  struct SpriteTexture {
    Sprite keep;  // holds the pixels alive, so their address cannot name another sprite
    unsigned texture = 0;
    std::uint64_t lastUsed = 0;
  };
  void quad(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour, float radius, float mode,
            unsigned texture);
  void useTexture(unsigned texture);
  // Opens a flat batch of that pass unless the last one is one.
  // One quad, or a piece of it (r inside whole, which gives the shape and the texture's span).
  void piece(const Rect& whole, const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour,
             float radius, float mode, unsigned texture, Pass pass);
  // A solid rounded shape big enough drawn as a coverage-shaded ring and corners around a flat
  // inside; false when it is too small to gain from that.
  bool solidInParts(const Rect& r, glm::vec4 colour, float radius);
  void useFlat(Pass pass);
  // The pass a square solid quad can take, or Shaped when its edges are not on whole pixels
  // (where the coverage shader softens them).
  Pass flatPass(const Rect& r, float minAlpha) const;
  // An opaque quad over the whole screen hides everything queued before it.
  void dropHidden(const Rect& r);
  void drawBatches();
  // Whether this frame's queue has the kept picture's quads, batches and sizes (their places and
  // colours may differ).
  bool sameShape() const;
  // Where this frame's queue differs from the kept one (UI units); false when nowhere.
  bool changedArea(Rect& area) const;
  // Makes the picture's frame buffer for the drawable's size; false when it cannot be drawn into.
  bool preparePicture();
  // Copies the picture onto the screen.
  void showPicture();
  void keep();
  unsigned spriteTexture(const Sprite& s);
  unsigned builtInTexture(const Sprite& s);

  ShaderProgram program_;
  ShaderProgram flat_;
  ShaderProgram sprite_;
  ShaderProgram haloed_;
  int uHaloedScreen_ = -1;
  int uScreen_ = -1;
  int uFlatScreen_ = -1;
  int uSpriteScreen_ = -1;
  bool coversScreen_ = false;
  // A frame that covers the whole screen is drawn into a picture of its own and copied onto the
  // screen; while the next frames queue those quads again, only the copy is made, and where only
  // some of them changed, only their place is drawn again.
  unsigned keptFbo_ = 0, keptTexture_ = 0;
  glm::ivec2 keptSize_{0};
  bool keptValid_ = false;     // the kept queue is the last frame's, which covered the screen
  bool pictureValid_ = false;  // the picture shows the kept queue
  glm::ivec2 keptQueueSize_{0};
  bool texturesChanged_ = false;  // a texture was made or freed since the picture was kept
  bool reused_ = false;
  float redrawnShare_ = 0.0f;
  bool screenKept_ = false;
  bool presentKeeps_ = false;
  glm::vec2 keptUi_{0.0f};
  std::vector<Vertex> keptVertices_;
  std::vector<std::uint32_t> keptIndices_;
  std::vector<Batch> keptBatches_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned white_ = 0, fontTexture_ = 0;
  std::unique_ptr<FontAtlas> font_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Batch> batches_;
  std::vector<FontAtlas::Quad> glyphs_;
  std::unordered_map<const void*, SpriteTexture> sprites_;
  std::unordered_map<std::string, SpriteTexture> builtIn_;
  std::uint64_t frame_ = 0;
  std::size_t lastDrawCalls_ = 0;
  glm::vec2 uiSize_{1.0f};
  glm::ivec2 drawable_{1};
  float pixelScale_ = 1.0f;
};

}  // namespace engine
