#pragma once
// An enemy of the player. It carries its tag (level data) while alive; the killing
// hit runs its death call list once and takes it out of the level, so counters that
// look for its tag no longer find it.
#include "platform/platform.h"

namespace fp::kit {

class Enemy : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Enemy";
  static void Describe(Describer<Enemy>& d);

  float health = 100.0f;  ///< hit points
  CallList onDeath;       ///< run once, on the hit that kills

  /// Takes `amount` hit points; the hit that brings them from above 0 to 0 or below
  /// runs `onDeath` and then deactivates the enemy.
  void TakeDamage(float amount);
};

}  // namespace fp::kit
