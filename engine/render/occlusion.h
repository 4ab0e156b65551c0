// OcclusionBuffer: a coarse depth picture of the view, drawn on the CPU from the big opaque boxes
// (walls, floors, pillars), that tells which meshes lie wholly behind them before they are drawn.
// A software renderer pays for a hidden fragment almost what it pays for a shown one, and a
// level's walls stand many deep behind the nearest; so those behind are not drawn at all.
//
// It only ever errs towards drawing: a cell holds a depth only where an occluder's face covers
// the whole cell, and then the farthest depth of that face over the cell; a mesh is hidden only
// when every cell its box can touch on screen holds a depth nearer than the nearest corner of its
// box. Depths are the view's w (distance along the view axis), which orders points on one pixel's
// ray as the depth test does.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class OcclusionBuffer {
 public:
  // A new frame: the view's projection, the eye's position, the picture's size in pixels and
  // the near plane's w. Cells are `cellPixels` square.
  void begin(const glm::mat4& viewProj, glm::vec3 eye, glm::ivec2 pixels, float nearW,
             int cellPixels = 8);
  // Draws the faces of the unit box (-0.5..0.5 on each axis) under `model` that face the eye as
  // an occluder (as the renderer culls the others: from inside a box, it hides nothing).
  void addBox(const glm::mat4& model);
  // True when the unit box under `model` lies wholly behind what was added.
  bool hidden(const glm::mat4& model) const;

  glm::ivec2 cells() const { return size_; }

 private:
  struct Corner {
    glm::vec2 screen;  // pixels, y up
    float w;
  };
  // A face of four corners in clip space, in order round its edge.
  void addFace(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c, const glm::vec4& d);
  void fill(const Corner* polygon, int count);

  glm::mat4 viewProj_{1.0f};
  glm::vec3 eye_{0.0f};
  glm::vec2 pixels_{1.0f};
  float nearW_ = 0.1f;
  float cell_ = 8.0f;
  glm::ivec2 size_{0};
  std::vector<float> depth_;  // per cell: the nearest full cover's farthest w; huge when none
  std::vector<float> below_, above_;  // a face's corner rows (1/w), kept between faces
};

}  // namespace engine
