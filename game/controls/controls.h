// The eleven movable touch controls and their two components each, declared from one table: the
// editor component <Control>_Drag on a preview of a customization panel, the play component
// <Control>_Drop on the real control of the heads-up display. The behaviour is ControlDrag's and
// ControlDrop's; a row only adds the class names, the object field's name and the store keys.
#pragma once

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "game/controls/control_drag.h"
#include "game/controls/control_drop.h"
#include "game/progress/keys.h"

// X(Control, index into kControlKeys): the order of the flag keys, "Customized1" (Fire) first.
// The control's name is at once the stem of its class names and the name of the object field.
#define VM_CONTROL_TABLE(X) \
  X(Fire, 0)                \
  X(Zoom, 1)                \
  X(GunChange, 2)           \
  X(GunPickup, 3)           \
  X(GunDrop, 4)             \
  X(Jump, 5)                \
  X(Movement, 6)            \
  X(Reload, 7)              \
  X(Run, 8)                 \
  X(Crouch, 9)              \
  X(Gernade, 10)

namespace game {

// The copy constructors are written out so that the copy's field reference binds to the copy's own
// handle (a defaulted one would bind it to the original's); instantiate remaps the handle itself.
#define VM_DECLARE_CONTROL_PAIR(Control, Index)                                               \
  static_assert(kControlKeys[Index].control == #Control,                                      \
                "the control table and the key schema list the controls in one order");       \
  class Control##_Drag final : public ControlDrag {                                           \
    VM_COMPONENT(Control##_Drag)                                                              \
   public:                                                                                    \
    static constexpr std::size_t kIndex = Index;                                              \
    Control##_Drag() : ControlDrag(kControlKeys[Index]) {}                                    \
    Control##_Drag(const Control##_Drag& o) : ControlDrag(o) {}                               \
    /* The object whose position a drag stores: the preview itself. */                        \
    engine::Ref<engine::GameObject>& Control = object_;                                       \
    static void methods(engine::MethodTable<Control##_Drag>& t) { t.inherit<ControlDrag>(); } \
  };                                                                                          \
  class Control##_Drop final : public ControlDrop {                                           \
    VM_COMPONENT(Control##_Drop)                                                              \
   public:                                                                                    \
    static constexpr std::size_t kIndex = Index;                                              \
    Control##_Drop() : ControlDrop(kControlKeys[Index]) {}                                    \
    Control##_Drop(const Control##_Drop& o) : ControlDrop(o) {}                               \
    /* The real control of the heads-up display that the stored position moves. */            \
    engine::Ref<engine::GameObject>& Control = object_;                                       \
    static void methods(engine::MethodTable<Control##_Drop>& t) { t.inherit<ControlDrop>(); } \
  };

VM_CONTROL_TABLE(VM_DECLARE_CONTROL_PAIR)
#undef VM_DECLARE_CONTROL_PAIR

#define VM_COUNT_CONTROL(Control, Index) +1
static_assert(0 VM_CONTROL_TABLE(VM_COUNT_CONTROL) == kControlKeys.size(),
              "one pair of components per control of the key schema");
#undef VM_COUNT_CONTROL

}  // namespace game
