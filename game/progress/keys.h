// Every key the game keeps in the preference store, declared once: name, type, the value read when
// it is absent, and what it means. Code uses these constants, never a key written out again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace game {

enum class KeyType : std::uint8_t { Int, Float, String };

struct KeyInfo {
  std::string_view name;
  KeyType type;
  // What a read gives while the key is absent (the type matches `type`).
  std::variant<int, float, std::string_view> absent;
  std::string_view meaning;
};

// ---- progress: read and written through Preferences, in its load and save order ----------------
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kLevelUnlock = "levelUnlock";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kRateUs = "rateUs";
inline constexpr std::string_view kControl = "control";
inline constexpr std::string_view kSwordSelected = "swordSelected";
inline constexpr std::string_view kSword1Unlock = "sword1Unlock";
inline constexpr std::string_view kSword2Unlock = "sword2Unlock";

// ---- weapons bought in the shop (1 = bought) and the ad switch (1 = ads removed) ---------------
inline constexpr std::string_view kMp5 = "Mp5";
inline constexpr std::string_view kSniper = "Sniper";
inline constexpr std::string_view kAk47 = "Ak47";
inline constexpr std::string_view kShotGun = "ShotGun";
inline constexpr std::string_view kM146 = "M146";  // the weapon the shop and play code call M416
inline constexpr std::string_view kRemoveAds = "removeAds";

inline constexpr std::array<std::string_view, 5> kWeaponKeys{kMp5, kSniper, kAk47, kShotGun, kM146};

// ---- settings ----------------------------------------------------------------------------------
// The look-sensitivity setting of both settings panels: a factor on how far a swipe or the mouse
// turns the view.
inline constexpr std::string_view kLookSensitivity = "lookSensitivity";
inline constexpr float kDefaultLookSensitivity = 1.0f;
// The difficulty of both settings panels: 0 easy, 1 normal, 2 hard.
inline constexpr std::string_view kDifficulty = "difficulty";
// Aim assist on touch: 1 on, 0 off.
inline constexpr std::string_view kAimAssist = "aimAssist";

// ---- control layout: per movable touch control, a flag and its dragged position ---------------
struct ControlKeys {
  std::string_view control;  // the stem of its classes: Fire for Fire_Drag and Fire_Drop
  std::string_view flag;     // string, kCustomizedFlag once dragged
  std::string_view x, y, z;  // floats, the position the last drag left
};

// Index N-1 holds control N of the layout editor.
inline constexpr std::array<ControlKeys, 11> kControlKeys{{
    {"Fire", "Customized1", "FireX", "FireY", "FireZ"},
    {"Zoom", "Customized2", "ZoomX", "ZoomY", "ZoomZ"},
    {"GunChange", "Customized3", "GunChangeX", "GunChangeY", "GunChangeZ"},
    {"GunPickup", "Customized4", "GunPickupX", "GunPickupY", "GunPickupZ"},
    {"GunDrop", "Customized5", "GunDropX", "GunDropY", "GunDropZ"},
    {"Jump", "Customized6", "JumpX", "JumpY", "JumpZ"},
    {"Movement", "Customized7", "MovementX", "MovementY", "MovementZ"},
    {"Reload", "Customized8", "ReloadX", "ReloadY", "ReloadZ"},
    {"Run", "Customized9", "RunX", "RunY", "RunZ"},
    {"Crouch", "Customized10", "CrouchX", "CrouchY", "CrouchZ"},
    {"Gernade", "Customized11", "GernadeX", "GernadeY", "GernadeZ"},
}};

// The one flag value that means "customised"; readers compare exactly ("True" is not it).
inline constexpr std::string_view kCustomizedFlag = "true";

// ---- the schema --------------------------------------------------------------------------------
namespace detail {

inline constexpr std::array<KeyInfo, 17> kScalarKeys{{
    {kLevel, KeyType::Int, 1, "Number of the level chosen for play, 1-based."},
    {kLevelUnlock, KeyType::Int, 1, "Highest unlocked level; levels 1 to this value are playable."},
    {kScore, KeyType::Int, 0, "The coin balance."},
    {kRateUs, KeyType::Int, 1, "Count of main-menu starts: 1 on a fresh install."},
    {kControl, KeyType::Int, 1, "Kept only by Preferences."},
    {kSwordSelected, KeyType::Int, 1, "Kept only by Preferences."},
    {kSword1Unlock, KeyType::Int, 0, "Kept only by Preferences."},
    {kSword2Unlock, KeyType::Int, 0, "Kept only by Preferences."},
    {kMp5, KeyType::Int, 0, "1: the Mp5 has been bought; any other value: not bought."},
    {kSniper, KeyType::Int, 0, "1: the sniper rifle has been bought; any other value: not bought."},
    {kAk47, KeyType::Int, 0, "1: the Ak47 has been bought; any other value: not bought."},
    {kShotGun, KeyType::Int, 0, "1: the shotgun has been bought; any other value: not bought."},
    {kM146, KeyType::Int, 0, "1: the M416 has been bought; any other value: not bought."},
    {kRemoveAds, KeyType::Int, 0, "1: ads are removed; any other value: ads are shown."},
    {kLookSensitivity, KeyType::Float, kDefaultLookSensitivity,
     "Look sensitivity: how far a swipe or the mouse turns the view, 0.25 to 3 (absent: 1)."},
    {kDifficulty, KeyType::Int, 1, "Difficulty: 0 easy, 1 normal, 2 hard; anything else: normal."},
    {kAimAssist, KeyType::Int, 1, "Aim assist on touch: 0 off, any other value on."},
}};

constexpr std::array<KeyInfo, kScalarKeys.size() + 4 * kControlKeys.size()> buildSchema() {
  std::array<KeyInfo, kScalarKeys.size() + 4 * kControlKeys.size()> out{};
  std::size_t n = 0;
  for (const KeyInfo& k : kScalarKeys) out[n++] = k;
  for (const ControlKeys& c : kControlKeys) {
    out[n++] = {c.flag, KeyType::String, std::string_view{},
                "\"true\" once the player has dragged this control; anything else: never dragged."};
    out[n++] = {c.x, KeyType::Float, 0.0f, "X of this control's position after the last drag."};
    out[n++] = {c.y, KeyType::Float, 0.0f, "Y of this control's position after the last drag."};
    out[n++] = {c.z, KeyType::Float, 0.0f, "Z of this control's position after the last drag."};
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

// The absent value of an integer key of the schema (compile-time use: fails for anything else).
constexpr int absentInt(std::string_view name) {
  return std::get<int>(findKey(name)->absent);
}

namespace detail {
constexpr bool schemaIsSound() {
  for (std::size_t i = 0; i < kKeySchema.size(); ++i) {
    const KeyInfo& k = kKeySchema[i];
    if (k.name.empty() || k.meaning.empty()) return false;
    if (static_cast<std::size_t>(k.type) != k.absent.index()) return false;
    for (std::size_t j = i + 1; j < kKeySchema.size(); ++j)
      if (kKeySchema[j].name == k.name) return false;  // keys are case-sensitive
  }
  return true;
}
}  // namespace detail

static_assert(kControlKeys.size() == 11, "one entry per movable touch control");
static_assert(kKeySchema.size() == 17 + 44,
              "8 progress, 5 weapon, 1 ad, 3 setting and 44 layout keys");
static_assert(detail::schemaIsSound(),
              "a key is declared twice, or its absent value's type differs");

}  // namespace game
