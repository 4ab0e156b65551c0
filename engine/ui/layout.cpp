/*
 * Builds UI objects in small steps: rectObject creates a child with a placed RectTransform, the
 * image and label builders add one drawing component to it, and button adds a Button and a caption
 * on top of an image. The place function turns an Anchor into anchor points and a pivot through
 * one table. A rectangle is computed from its parent's as soon as it is set, so a screen built
 * from the root down has its positions at once.
 */
#include "engine/ui/layout.h"

#include <array>

#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui::layout {
namespace {

// The normalized point each anchor names, used for both the anchor and the pivot.
constexpr std::array<glm::vec2, 10> kPoints = {{
    {0.0f, 1.0f},
    {0.5f, 1.0f},
    {1.0f, 1.0f},  // TopLeft, Top, TopRight
    {0.0f, 0.5f},
    {0.5f, 0.5f},
    {1.0f, 0.5f},  // Left, Center, Right
    {0.0f, 0.0f},
    {0.5f, 0.0f},
    {1.0f, 0.0f},  // BottomLeft, Bottom, BottomRight
    {0.5f, 0.5f},  // Stretch: pivot at the centre
}};
// Checks the count only. The entries must also keep the enum's order, because place indexes the
// table by the enumerator's value.
static_assert(kPoints.size() == static_cast<std::size_t>(Anchor::Stretch) + 1,
              "one point per Anchor");

// The object is created under its parent before it is placed, because RectTransform::set reads the
// parent's rectangle right away.
GameObject& rectObject(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                       glm::vec2 size) {
  GameObject& go = GameObject::create(std::move(name), &parent);
  place(go.addComponent<RectTransform>(), anchor, pos, size);
  return go;
}

}  // namespace

// TopLeft with pos {20, -20} and size {100, 50} in an 800x600 parent at the origin: the anchor
// point is (0, 600), the pivot lands at (20, 580), and the rectangle spans (20, 530) to (120,
// 580).
void place(RectTransform& rect, Anchor anchor, glm::vec2 pos, glm::vec2 size) {
  const glm::vec2 point = kPoints[static_cast<std::size_t>(anchor)];
  if (anchor == Anchor::Stretch)
    rect.set({0.0f, 0.0f}, {1.0f, 1.0f}, point, pos, size);
  else
    rect.set(point, point, point, pos, size);
}

GameObject& canvas(std::string name, int sortOrder) {
  GameObject& go = GameObject::create(std::move(name));
  place(go.addComponent<RectTransform>(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  go.addComponent<Canvas>().setSortOrder(sortOrder);
  return go;
}

GameObject& group(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size) {
  return rectObject(parent, std::move(name), anchor, pos, size);
}

GameObject& panel(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, glm::vec4 colour) {
  return image(parent, std::move(name), anchor, pos, size, colour);
}

GameObject& image(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, glm::vec4 colour) {
  GameObject& go = rectObject(parent, std::move(name), anchor, pos, size);
  go.addComponent<Image>().setColor(colour);
  return go;
}

GameObject& image(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, Sprite sprite) {
  GameObject& go = rectObject(parent, std::move(name), anchor, pos, size);
  go.addComponent<Image>().setSprite(std::move(sprite));
  return go;
}

GameObject& label(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                  glm::vec2 size, std::string_view text, int fontSize) {
  GameObject& go = rectObject(parent, std::move(name), anchor, pos, size);
  Text& t = go.addComponent<Text>();
  t.setText(text);
  t.setFontSize(fontSize);
  t.setColor(kTextColour);
  return go;
}

GameObject& button(GameObject& parent, std::string name, Anchor anchor, glm::vec2 pos,
                   glm::vec2 size, std::string_view caption, glm::vec4 colour) {
  GameObject& go = image(parent, std::move(name), anchor, pos, size, colour);
  go.addComponent<Button>();
  // The caption is stretched with no size of its own, so it follows the button's size. Text is not
  // a raycast target by default, so a tap on it hits the button's Image.
  if (!caption.empty())
    label(go, "Text", Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, caption, kButtonFontSize);
  return go;
}

GameObject& onClick(GameObject& button, Component& target, std::string_view method, MethodArg arg) {
  Button* b = button.getComponent<Button>();
  // Throws before anything is bound, naming both the object and the intended method so that the
  // faulty line of a scene builder can be found.
  if (!b)
    throw BindingError("onClick: object \"" + button.name() + "\" has no Button (binding " +
                       std::string(target.typeName()) + "." + std::string(method) + ")");
  b->onClick.bind(target, method, std::move(arg));
  return button;
}

}  // namespace engine::ui::layout
