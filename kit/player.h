#pragma once
// The first-person player: the kit's player component. It carries the key inventory
// the level's locks consult, the player's health, and the calls of the fade
// controller at the player's start, death and restart.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fp::kit {

class Player : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Player";
  static void Describe(Describer<Player>& d);

  // ---- key inventory (first in declaration order) ----
  bool hasHammer = false;
  bool hasBattery = false;
  bool hasKey = false;
  std::vector<std::string> keys;  ///< names in the order added, none twice

  /// Whether some key name equals `name` exactly (case-sensitive, no trimming).
  bool hasKeyName(const std::string& name) const;
  /// Appends `name` unless it is already held.
  void addKey(const std::string& name);
  /// Removes `name` if held, keeping the order of the others.
  void removeKey(const std::string& name);

  // ---- the kit's own members (filled in by the kit) ----
};

}  // namespace fp::kit
