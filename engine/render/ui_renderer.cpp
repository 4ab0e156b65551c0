// Drawing the UI component tree.
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

constexpr float kPressDepth = 4.0f;  // how far a button's face sits above its lip
constexpr float kMaxRadius = 14.0f;
constexpr float kRim = 2.0f;  // the dark rim round a raised button, UI units

// Scales red, green and blue only. Alpha is kept, so shading never changes how see-through an
// element is.
glm::vec4 shade(glm::vec4 c, float k) {
  return {glm::vec3(c) * k, c.a};
}

// Angles follow the painter's radial(): zero is up and they grow clockwise, so Right is a quarter
// turn and Left three quarters.
float startAngle(FillOrigin origin) {
  constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;
  switch (origin) {
    case FillOrigin::Top:
      return 0.0f;
    case FillOrigin::Right:
      return kQuarter;
    case FillOrigin::Bottom:
      return 2.0f * kQuarter;
    case FillOrigin::Left:
      return 3.0f * kQuarter;
  }
  return 0.0f;
}

}  // namespace

float UiRenderer::cornerRadius(glm::vec2 size, glm::vec2 screen) {
  // Reaching the screen's size on either axis, within one unit, is enough for square corners, so
  // full-width bars get them too.
  if (size.x >= screen.x - 1.0f || size.y >= screen.y - 1.0f) return 0.0f;
  const float small = std::min(size.x, size.y);
  // Near-squares become circles: 100 by 101 gives radius 50. Others take 22% of the short side up
  // to the cap: 200 by 50 gives 11, 300 by 100 gives 14 instead of 22.
  if (std::abs(size.x - size.y) < 2.0f && small <= 140.0f) return small * 0.5f;
  return std::min(kMaxRadius, small * 0.22f);
}

void UiRenderer::draw(UiPainter& painter) {
  canvases_.clear();
  // Only root canvases start a walk; drawObject() descends through all children, so starting at a
  // nested canvas as well would draw it twice.
  for (const Ref<Canvas>& ref : Canvas::enabledCanvases()) {
    Canvas* c = ref.get();
    if (c && c->isActiveAndEnabled() && c->isRoot()) canvases_.push_back(c);
  }
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder() < b->sortOrder();
  });
  for (Canvas* c : canvases_) drawObject(painter, c->gameObject(), {0.0f, 0.0f});
}

void UiRenderer::drawObject(UiPainter& painter, const GameObject& object, glm::vec2 offset) {
  if (!object.activeInHierarchy()) return;
  const RectTransform* rt = object.getComponent<RectTransform>();
  if (rt) {
    Rect r = rt->screenRect();
    r.min += offset;
    const Selectable* sel = object.getComponent<Selectable>();
    const SelectionState state = sel && sel->enabled() ? sel->state() : SelectionState::Normal;
    const Image* image = object.getComponent<Image>();
    if (image && image->enabled()) {
      glm::vec4 colour = image->color();
      const float radius = cornerRadius(r.size, painter.uiSize());
      const bool raised = sel && colour.a > 0.5f;
      bool haloed = false;
      if (raised) {
        switch (state) {
          case SelectionState::Pressed:
            colour = shade(colour, 0.8f);
            r.min.y -= kPressDepth;
            offset.y -= kPressDepth;
            break;
          case SelectionState::Highlighted:
            colour = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.1f), colour.a);
            break;
          case SelectionState::Disabled: {
            const float grey = glm::dot(glm::vec3(colour), glm::vec3(0.3f, 0.59f, 0.11f));
            colour = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(grey), 0.7f) * 0.7f,
                               colour.a * 0.8f);
            break;
          }
          case SelectionState::Normal:
            break;
        }
        // A dark rim round face and lip, so a pale button still stands out on snow, sand or a
        // bright sky: only the band outside them is drawn, in the batch already open.
        const float lip = state == SelectionState::Pressed ? 0.0f : kPressDepth;
        painter.rim(Rect{{r.min.x - kRim, r.min.y - lip - kRim},
                         r.size + glm::vec2(2.0f * kRim, 2.0f * kRim + lip)},
                    {0.0f, 0.0f, 0.0f, 0.55f * colour.a}, radius + kRim, kRim);
        // The lip under the face: what makes a flat button look pressable.
        if (state != SelectionState::Pressed)
          painter.rect(Rect{{r.min.x, r.min.y - kPressDepth}, r.size}, shade(colour, 0.6f), radius);
      } else if (image->raycastTarget() && image->sprite() && colour.a > 0.0f) {
        // A touch control (a sprite that takes presses): the same dark rim, as the sprite's own
        // shape grown a little; drawn with the sprite below when it shows whole.
        haloed = true;
      } else if (image->raycastTarget() && colour.a > 0.6f && radius > 0.0f &&
                 std::min(r.size.x, r.size.y) > 160.0f) {
        // Panels float a little above what they cover.
        painter.rect(Rect{{r.min.x - 2.0f, r.min.y - 8.0f}, r.size + glm::vec2(4.0f, 4.0f)},
                     {0.0f, 0.0f, 0.0f, 0.28f * colour.a}, radius + 2.0f);
      }
      const float fill = image->fillAmount();
      const Sprite& sprite = image->sprite();
      if (fill < 1.0f && image->fillMethod() == FillMethod::Radial360) {
        if (haloed) painter.spriteHalo(r, sprite, radius);
        painter.radial(r, startAngle(image->fillOrigin()), fill, colour,
                       sprite ? &sprite : nullptr);
      } else {
        Rect part = r;
        glm::vec2 uv0{0.0f}, uv1{1.0f};
        if (fill < 1.0f) {
          const bool horizontal = image->fillMethod() == FillMethod::Horizontal;
          const int axis = horizontal ? 0 : 1;
          const bool fromEnd =
              image->fillOrigin() == (horizontal ? FillOrigin::Right : FillOrigin::Top);
          part.size[axis] = r.size[axis] * fill;
          if (fromEnd) {
            part.min[axis] = r.max()[axis] - part.size[axis];
            uv0[axis] = 1.0f - fill;
          } else {
            uv1[axis] = fill;
          }
        }
        const float partRadius = std::min(radius, std::min(part.size.x, part.size.y) * 0.5f);
        const bool backdrop = !sprite && fill >= 1.0f && colour.a >= 0.99f &&
                              r.size.x >= painter.uiSize().x - 1.0f &&
                              r.size.y >= painter.uiSize().y - 1.0f;
        if (sprite && haloed && fill >= 1.0f) {
          painter.haloedSprite(part, sprite, colour, partRadius);
        } else if (sprite) {
          if (haloed) painter.spriteHalo(r, sprite, radius);
          painter.sprite(part, sprite, colour, partRadius, uv0, uv1);
        } else if (backdrop) {
          // A screen-filling backdrop is lit from above: a little lighter at the top.
          painter.gradient(part, shade(colour, 0.8f),
                           glm::vec4(glm::vec3(colour) * 1.45f + 0.015f, colour.a));
        } else {
          painter.rect(part, colour, partRadius);
        }
      }
    }
    const Text* text = object.getComponent<Text>();
    if (text && text->enabled() && !text->text().empty())
      painter.text(text->text(), r, static_cast<float>(text->fontSize()), text->color(),
                   text->alignment());
  }
  for (const GameObject* child : object.children()) drawObject(painter, *child, offset);
}

}  // namespace engine
