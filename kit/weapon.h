#pragma once
// The player's weapon: one per level, a gun or a bow, chosen by its level data.
#include "platform/platform.h"

namespace fp::kit {

/// Sits on the player's camera. A "Fire" press shoots when the weapon is ready (one
/// shot per `fireInterval`) and has ammunition left.
///  - The gun hits the first thing along the view ray within `range`: an enemy (or the
///    enemy a hit part belongs to) takes `damage` hit points, falling off from
///    `fullDamageRange` to `rangeDamageFactor` of it at `range`. A tracer and an impact
///    decal come from the pool; the hit sound plays where the shot landed.
///  - The bow launches an arrow from the pool along the view at `arrowSpeed`; it flies
///    as a rigid body, sticks where it lands and hurts the enemy it sticks in.
class Weapon : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Weapon";
  static void Describe(Describer<Weapon>& d);

  enum class Kind { Gun, Bow };

  float damage = 25.0f;  ///< hit points taken per shot (at short range)
  float range = 100.0f;  ///< scene units
  Kind kind = Kind::Gun;
  float fireInterval = 0.1f;       ///< seconds of game time between shots
  int ammo = -1;                   ///< shots left; below 0: unlimited
  float fullDamageRange = 30.0f;   ///< scene units of full damage
  float rangeDamageFactor = 0.5f;  ///< fraction of `damage` left at `range`
  float arrowSpeed = 30.0f;        ///< bow: scene units per second
  AudioClip fireSound;             ///< played at the player on each shot
  AudioClip hitSound;              ///< played where a gun shot lands

  void OnFrame() override;

  /// Hit points a gun shot takes at `distance` scene units.
  float DamageAt(float distance) const;
  /// Seconds until the next shot can leave (0 when ready).
  float cooldown() const { return m_Cooldown; }
  /// Shots per second the weapon allows.
  float fireRate() const { return fireInterval > 0 ? 1.0f / fireInterval : 0.0f; }

 private:
  void Shoot();
  void LaunchArrow();
  float m_Cooldown = 0;
};

/// The weapon on the main camera, if any (for the HUD).
Ref<Weapon> PlayerWeapon();

}  // namespace fp::kit
