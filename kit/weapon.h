#pragma once
// The player's weapon.
#include "platform/platform.h"

namespace fp::kit {

/// Sits on the player's camera: a "Fire" press hurts the enemy under the crosshair.
class Weapon : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Weapon";
  static void Describe(Describer<Weapon>& d);

  float damage = 25.0f;  ///< hit points taken per shot
  float range = 100.0f;  ///< scene units

  void OnFrame();
};

}  // namespace fp::kit
