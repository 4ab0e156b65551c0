// A weapon the player can carry: its name, the have-weapon flag that lets the player select it,
// and how it shoots: damage per hit, rate of fire, magazine, reload time in game seconds, range,
// the spread of its shots (narrower while zoomed), the camera's field of view when zoomed in, and
// the pellets of one shot. A shot is a ray cast from the aim point: the first solid thing it meets
// takes the hit, so a wall in the way takes it instead of the enemy behind. The flag is set by
// whoever hands the weapon over (a shop, a pickup).
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace shooter {

enum class FireResult : std::uint8_t {
  Fired,      // a shot went off
  NotHeld,    // the player does not have this weapon
  Cooling,    // too soon after the previous shot
  Reloading,  // busy reloading
  Empty,      // the magazine was empty: a reload has begun instead
};

// What one shot did (for hit feedback).
struct ShotReport {
  int hits = 0;       // pellets that hit something that takes damage
  int kills = 0;      // of those, hits that took the last hit points
  int headshots = 0;  // of the hits, those in the head zone (extra damage)
  bool struck = false;
  glm::vec3 point{0.0f};  // where the last pellet ended: what it hit, or the end of its range
  engine::Ref<engine::GameObject> target;  // the last thing hit that took damage
};

class Weapon : public engine::Component {
  VM_COMPONENT(Weapon)

 public:
  std::string weaponName;
  bool haveWeapon = false;
  // Carried for good (the starting pistol): it cannot be dropped.
  bool permanent = false;
  int magazineSize = 30;
  int ammoInMagazine = 30;
  float damage = 20.0f;
  float fireRate = 8.0f;    // shots per second
  float reloadTime = 2.0f;  // seconds of game time
  float range = 100.0f;     // world units a shot reaches
  float spread = 1.0f;      // degrees: shots scatter within a cone of this half-angle
  float zoomSpreadScale = 0.35f;
  // Held fire opens the cone: each shot adds this many degrees, up to maxBloom, and the cone
  // closes again at bloomRecovery degrees a second.
  float bloomPerShot = 0.0f;
  float maxBloom = 3.0f;
  float bloomRecovery = 6.0f;
  // A hit this high or higher above the feet of what takes it lands in the head zone and does
  // this many times the damage (1: no head zone).
  float headHeight = 1.5f;
  float headshotMultiplier = 1.0f;
  float zoomFieldOfView = 40.0f;  // the camera's vertical field of view while zoomed in
  int pellets = 1;
  // Held fire repeats at the rate of fire; otherwise one shot per press of the fire button.
  bool automatic = true;
  std::uint32_t hitMask = engine::kAllLayers;
  // Shown for a moment after each shot (the muzzle flash), when set.
  engine::Ref<engine::GameObject> muzzleFlash;
  float flashSeconds = 0.06f;
  // Heard at every shot, through an AudioSource on the weapon (added on the first shot if the
  // weapon has none); no sound when unset.
  engine::AudioClipPtr shotClip;
  // Heard as a reload begins (by the button, or on its own after the last round), as a one-shot
  // on the same source, so it never cuts off the last shot; no sound when unset.
  engine::AudioClipPtr reloadClip;
  // The camera kick of every shot in the player's hands: degrees up, and up to this many degrees
  // to either side (the side and share from the hands' own sequence, so a run repeats).
  float recoilUp = 0.0f;
  float recoilSide = 0.0f;

  static void methods(engine::MethodTable<Weapon>& t) { t.add("Reload", &Weapon::Reload); }

  // One shot from `origin` along the aim's forward (+Z) direction.
  FireResult fire(glm::vec3 origin, glm::quat aim, bool zoomed, ShotReport* report = nullptr);
  // Begins a reload; false when the weapon is not had, already reloading or full.
  bool reload();
  void Reload() { reload(); }
  bool reloading() const { return reloadDoneAt_ >= 0.0; }
  // 0..1 through the reload in progress; 0 when none is.
  float reloadProgress() const;
  // Whether a shot could go off now (had, loaded, not reloading or cooling).
  bool ready() const;
  // The half-angle of the cone the next shot scatters in, in degrees: the spread, opened by the
  // shots just fired, narrower zoomed in. The crosshair opens with it.
  float currentSpread(bool zoomed) const;

  void update() override;
  // A weapon put away stops its reload (it starts again when asked) and hides its flash.
  void onDisable() override;

 private:
  void finishReloadIfDue(double now);
  void showFlash(bool on);
  void playShot();
  engine::AudioSource& source();
  float bloomNow(double now) const;

  // Long ago: the first shot is due at once, and does not count as part of a held burst.
  double nextShotAt_ = -1e9;
  double reloadStartedAt_ = -1.0;
  double reloadDoneAt_ = -1.0;
  double flashUntil_ = -1.0;
  float bloom_ = 0.0f;  // degrees, as of bloomAt_
  double bloomAt_ = 0.0;
};

}  // namespace shooter
