// Walks the UI trees and hands their images and texts to the painter in draw order: canvases by
// sortOrder (equal orders in the order they were enabled), within a canvas parents before their
// children and earlier siblings before later ones, the same order the event system hit-tests
// in reverse. Buttons show their state: darker and lowered while pressed, lighter under the
// pointer, greyed when not interactable.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class GameObject;
class UiPainter;

class UiRenderer {
 public:
  void draw(UiPainter& painter);

  // How round the corners of an element of this size are drawn on a UI of `screen` size:
  // square ones up to a touch button's size are circles, screen-spanning ones are square.
  static float cornerRadius(glm::vec2 size, glm::vec2 screen);

 private:
  void drawObject(UiPainter& painter, const GameObject& object, glm::vec2 offset);

  std::vector<Canvas*> canvases_;  // scratch, kept for its capacity
};

}  // namespace engine
