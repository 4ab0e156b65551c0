/*
 * Builds small UI pieces from the layout helpers and adjusts existing objects in place, each
 * function returning a reference so that calls can be nested around one another.
 */
#include "content/frontend_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content::frontend {

using engine::GameObject;
using namespace engine::ui::layout;

GameObject& hidden(GameObject& object) {
  object.setActive(false);
  return object;
}

GameObject& backdrop(GameObject& parent, std::string name, glm::vec4 colour) {
  return panel(parent, std::move(name), Anchor::Stretch, {0, 0}, {0, 0}, colour);
}

GameObject& heading(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                    glm::vec2 size, std::string_view text, int fontSize) {
  GameObject& go = label(parent, std::move(name), anchor, pos, size, text, fontSize);
  go.getComponent<engine::Text>()->setColor(kGoldColour);
  return go;
}

GameObject& span(GameObject& object, glm::vec2 min, glm::vec2 max, float inset) {
  // The size is relative to the anchored area, so an inset of 10 gives -20 per axis, which the
  // centred pivot splits into 10 on each side.
  object.getComponent<engine::RectTransform>()->set(min, max, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                    {-2.0f * inset, -2.0f * inset});
  return object;
}

GameObject& spanX(GameObject& object, float minX, float maxX, float inset) {
  auto& rt = *object.getComponent<engine::RectTransform>();
  // One anchor height serves both corners, so the object must not be stretched vertically: its
  // upper anchor would be lost.
  const float y = rt.anchorMin().y;
  rt.set({minX, y}, {maxX, y}, {0.5f, rt.pivot().y}, {0.0f, rt.anchoredPosition().y},
         {-2.0f * inset, rt.sizeDelta().y});
  return object;
}

GameObject& coinCounter(GameObject& parent, std::string name, std::string labelName, Anchor anchor,
                        glm::vec2 pos) {
  // Room for the largest balance, ten digits, beside the coin.
  GameObject& pill = image(parent, std::move(name), anchor, pos, {260, 64}, kBandColour);
  image(pill, "coin", Anchor::Left, {12, 0}, {44, 44}, kGoldColour);
  // Spans 58 to 246 of the pill's 260 units, just clear of the coin, which ends at 56.
  GameObject& amount =
      label(pill, std::move(labelName), Anchor::Right, {-14, 0}, {188, 56}, "0", 28);
  amount.getComponent<engine::Text>()->setAlignment(engine::TextAlignment::Right);
  // Hiding or moving this result affects the number alone; the pill is its parent.
  return amount;
}

}  // namespace content::frontend
