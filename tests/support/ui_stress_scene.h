// A busy UI screen for the allocation test and the UI benchmark: a canvas holding `elements`
// UI objects (buttons in a grid, each with a caption, plus a stick and a touch button), and a
// label rewritten every frame.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"

namespace testing_support {

struct UiStressScene {
  engine::GameObject* canvas = nullptr;
  glm::vec2 stick{0.0f};   // centre of the stick
  glm::vec2 button{0.0f};  // centre of the touch button
  // Points the pointer visits in turn, crossing from element to element.
  std::vector<glm::vec2> path;
};

// Builds the screen in the current scene (call inside a scene builder or outside a frame) on a
// 1280x720 screen. `elements` counts every object that has a rectangle.
UiStressScene buildUiStressScene(int elements);

}  // namespace testing_support
