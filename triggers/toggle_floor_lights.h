#pragma once
// Swaps one floor (or its lighting) for another each time the player walks in.
#include "triggers/firing_trigger.h"

namespace fp::triggers {

class toggleFloorLights : public FiringTrigger<toggleFloorLights> {
 public:
  static constexpr const char* kTypeName = "toggleFloorLights";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerEnters;
  static void Describe(Describer<toggleFloorLights>& d);
  ObjectRef floorToActivate;
  ObjectRef floorToDeactivate;

 private:
  friend FiringTrigger;
  void Fire();
};

}  // namespace fp::triggers
