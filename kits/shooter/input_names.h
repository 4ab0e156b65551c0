// The named axes and buttons the shooter kit reads. The touch kit's controls, the keyboard and the
// mouse publish them (scenes give each on-screen button one of these names), so the player is
// driven the same way by a finger, a desk and the play-test bot.
#pragma once

#include <array>
#include <string_view>

namespace shooter::input {

inline constexpr std::string_view kMoveX = "Horizontal";
inline constexpr std::string_view kMoveY = "Vertical";
inline constexpr std::string_view kLookX = "Mouse X";
inline constexpr std::string_view kLookY = "Mouse Y";

inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kZoom = "Zoom";
inline constexpr std::string_view kChangeWeapon = "ChangeWeapon";
inline constexpr std::string_view kPickUp = "PickUp";
inline constexpr std::string_view kDrop = "DropWeapon";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kReload = "Reload";
inline constexpr std::string_view kRun = "Run";
inline constexpr std::string_view kCrouch = "Crouch";
inline constexpr std::string_view kGrenade = "Grenade";

// The ten action buttons, in the order of the on-screen controls.
inline constexpr std::array<std::string_view, 10> kButtons{
    kFire, kZoom, kChangeWeapon, kPickUp, kDrop, kJump, kReload, kRun, kCrouch, kGrenade};

}  // namespace shooter::input
