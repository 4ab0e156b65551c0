// Every key the game keeps in the preference store, declared once as a typed key: stored name,
// type, the value read while it is absent, and what it means. Code reads and writes through these
// (engine::Prefs::get(kScore), Prefs::set(kScore, 10)), never through a name written out again,
// so a read of the wrong type does not compile. Adding a key is one line in VM_SCALAR_KEYS; the
// control layout's keys are a typed family of their own (kControlKeys). The stored names are the
// rows of existing saves: never rename one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/prefs.h"

namespace game {

template <class T>
using Key = engine::PrefKey<T>;

// X(type, constant, stored name, absent value, meaning). Progress keys come first, in the load and
// save order of Preferences.
#define VM_SCALAR_KEYS(X)                                                                         \
  /* ---- progress: read and written through Preferences ---- */                                  \
  X(int, kLevel, "level", 1, "Number of the level chosen for play, 1-based.")                     \
  X(int, kLevelUnlock, "levelUnlock", 1,                                                          \
    "Highest unlocked level; levels 1 to this value are playable.")                               \
  X(int, kScore, "score", 0, "The coin balance.")                                                 \
  X(int, kRateUs, "rateUs", 1, "Count of main-menu starts: 1 on a fresh install.")                \
  X(int, kControl, "control", 1, "Kept only by Preferences.")                                     \
  X(int, kSwordSelected, "swordSelected", 1, "Kept only by Preferences.")                         \
  X(int, kSword1Unlock, "sword1Unlock", 0, "Kept only by Preferences.")                           \
  X(int, kSword2Unlock, "sword2Unlock", 0, "Kept only by Preferences.")                           \
  /* ---- weapons bought in the shop (1 = bought) and the ad switch (1 = ads removed) ---- */     \
  X(int, kMp5, "Mp5", 0, "1: the Mp5 has been bought; any other value: not bought.")              \
  X(int, kSniper, "Sniper", 0,                                                                    \
    "1: the sniper rifle has been bought; any other value: not bought.")                          \
  X(int, kAk47, "Ak47", 0, "1: the Ak47 has been bought; any other value: not bought.")           \
  X(int, kShotGun, "ShotGun", 0, "1: the shotgun has been bought; any other value: not bought.")  \
  /* the weapon the shop and play code call M416 is stored as "M146" */                           \
  X(int, kM146, "M146", 0, "1: the M416 has been bought; any other value: not bought.")           \
  X(int, kRemoveAds, "removeAds", 0, "1: ads are removed; any other value: ads are shown.")       \
  /* ---- settings ---- */                                                                        \
  X(float, kLookSensitivity, "lookSensitivity", 1.0f,                                             \
    "Look sensitivity: how far a swipe or the mouse turns the view, 0.25 to 3 (absent: 1).")      \
  X(float, kAimLookSensitivity, "aimLookSensitivity", 1.0f,                                       \
    "Look sensitivity while zoomed in, used in place of lookSensitivity, 0.25 to 3 (absent: 1).") \
  X(int, kLookInvert, "lookInvert", 0, "1: looking up and down is inverted; 0: it is not.")       \
  X(float, kLayoutScale, "layoutScale", 1.0f,                                                     \
    "Size of every touch control, a factor on its own size, 0.5 to 2 (absent: 1).")               \
  X(float, kLayoutOpacity, "layoutOpacity", 1.0f,                                                 \
    "Opacity of every touch control, a factor on its own opacity, 0.2 to 1 (absent: 1).")         \
  X(int, kGraphicsQuality, "graphicsQuality", 1,                                                  \
    "Graphics quality: 0 low (no shadows or lamps, fewer effects), 1 high (absent: 1).")          \
  X(int, kDifficulty, "difficulty", 1,                                                            \
    "Difficulty of both settings panels: 0 easy, 1 normal, 2 hard; anything else: normal.")       \
  X(int, kAimAssist, "aimAssist", 1,                                                              \
    "1: on a touch screen the look slows near an enemy and firing nudges towards it; 0: off.")    \
  X(float, kMusicVolume, "musicVolume", 1.0f, "Volume of the music, 0 to 1 (absent: 1).")         \
  X(float, kEffectsVolume, "effectsVolume", 1.0f,                                                 \
    "Volume of the sound effects, 0 to 1 (absent: 1).")                                           \
  X(int, kHaptics, "haptics", 1,                                                                  \
    "1: a short vibration on taking damage and on a kill, where the platform has it; 0: none.")

#define VM_DECLARE_KEY(type, constant, name, absent, meaning) \
  inline constexpr Key<type> constant{name, absent, meaning};
VM_SCALAR_KEYS(VM_DECLARE_KEY)
#undef VM_DECLARE_KEY

// The ranges the settings above are held within when read (a value outside, or not a number, is
// what a damaged or hand-edited store may hold).
inline constexpr float kMinLayoutScale = 0.5f, kMaxLayoutScale = 2.0f;
inline constexpr float kMinLayoutOpacity = 0.2f, kMaxLayoutOpacity = 1.0f;
inline constexpr float kMinVolume = 0.0f, kMaxVolume = 1.0f;

inline constexpr std::array<Key<int>, 5> kWeaponKeys{kMp5, kSniper, kAk47, kShotGun, kM146};

// ---- control layout: per movable touch control, a flag and its dragged position ---------------
struct ControlKeys {
  std::string_view control;  // the stem of its classes: Fire for Fire_Drag and Fire_Drop
  Key<std::string> flag;     // kCustomizedFlag once dragged
  Key<float> x, y, z;        // the position the last drag left
};

namespace detail {
constexpr ControlKeys controlKeys(std::string_view control, std::string_view flag,
                                  std::string_view x, std::string_view y, std::string_view z) {
  return {control,
          {flag,
           {},
           "\"true\" once the player has dragged this control; anything else: never dragged."},
          {x, 0.0f, "X of this control's position after the last drag."},
          {y, 0.0f, "Y of this control's position after the last drag."},
          {z, 0.0f, "Z of this control's position after the last drag."}};
}
}  // namespace detail

// Index N-1 holds control N of the layout editor.
inline constexpr std::array<ControlKeys, 11> kControlKeys{{
    detail::controlKeys("Fire", "Customized1", "FireX", "FireY", "FireZ"),
    detail::controlKeys("Zoom", "Customized2", "ZoomX", "ZoomY", "ZoomZ"),
    detail::controlKeys("GunChange", "Customized3", "GunChangeX", "GunChangeY", "GunChangeZ"),
    detail::controlKeys("GunPickup", "Customized4", "GunPickupX", "GunPickupY", "GunPickupZ"),
    detail::controlKeys("GunDrop", "Customized5", "GunDropX", "GunDropY", "GunDropZ"),
    detail::controlKeys("Jump", "Customized6", "JumpX", "JumpY", "JumpZ"),
    detail::controlKeys("Movement", "Customized7", "MovementX", "MovementY", "MovementZ"),
    detail::controlKeys("Reload", "Customized8", "ReloadX", "ReloadY", "ReloadZ"),
    detail::controlKeys("Run", "Customized9", "RunX", "RunY", "RunZ"),
    detail::controlKeys("Crouch", "Customized10", "CrouchX", "CrouchY", "CrouchZ"),
    detail::controlKeys("Gernade", "Customized11", "GernadeX", "GernadeY", "GernadeZ"),
}};

// The one flag value that means "customised"; readers compare exactly ("True" is not it).
inline constexpr std::string_view kCustomizedFlag = "true";

// ---- the schema: every key as one list, for checks and for tools that list keys --------------
enum class KeyType : std::uint8_t { Int, Float, String };

struct KeyInfo {
  std::string_view name;
  KeyType type;
  // What a read gives while the key is absent (the type matches `type`).
  std::variant<int, float, std::string_view> absent;
  std::string_view meaning;
};

constexpr KeyInfo keyInfo(const Key<int>& k) {
  return {k.name, KeyType::Int, k.absent, k.meaning};
}
constexpr KeyInfo keyInfo(const Key<float>& k) {
  return {k.name, KeyType::Float, k.absent, k.meaning};
}
constexpr KeyInfo keyInfo(const Key<std::string>& k) {
  return {k.name, KeyType::String, k.absent, k.meaning};
}

namespace detail {

#define VM_KEY_INFO(type, constant, name, absent, meaning) keyInfo(constant),
inline constexpr KeyInfo kScalarKeys[] = {VM_SCALAR_KEYS(VM_KEY_INFO)};
#undef VM_KEY_INFO

inline constexpr std::size_t kSchemaSize = std::size(kScalarKeys) + 4 * kControlKeys.size();

constexpr std::array<KeyInfo, kSchemaSize> buildSchema() {
  std::array<KeyInfo, kSchemaSize> out{};
  std::size_t n = 0;
  for (const KeyInfo& k : kScalarKeys) out[n++] = k;
  for (const ControlKeys& c : kControlKeys) {
    out[n++] = keyInfo(c.flag);
    out[n++] = keyInfo(c.x);
    out[n++] = keyInfo(c.y);
    out[n++] = keyInfo(c.z);
  }
  return out;
}

}  // namespace detail

// Every key of the game, in declaration order.
inline constexpr auto kKeySchema = detail::buildSchema();

// The schema entry of a key, or null for a name the game does not use.
constexpr const KeyInfo* findKey(std::string_view name) {
  for (const KeyInfo& k : kKeySchema)
    if (k.name == name) return &k;
  return nullptr;
}

namespace detail {
constexpr bool schemaIsSound() {
  for (std::size_t i = 0; i < kKeySchema.size(); ++i) {
    const KeyInfo& k = kKeySchema[i];
    if (k.name.empty() || k.meaning.empty()) return false;
    for (std::size_t j = i + 1; j < kKeySchema.size(); ++j)
      if (kKeySchema[j].name == k.name) return false;  // keys are case-sensitive
  }
  return true;
}
}  // namespace detail

static_assert(kControlKeys.size() == 11, "one entry per movable touch control");
static_assert(detail::schemaIsSound(), "a key is declared twice, or without a name or meaning");

}  // namespace game
