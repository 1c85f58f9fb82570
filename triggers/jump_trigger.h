#pragma once
// A jumpscare: hidden when the level starts, shown when the player walks in, and
// removed together with the trigger `jumpScareTime` seconds after the first entry.
#include "triggers/firing_trigger.h"

namespace fp::triggers {

class JumpTrigger : public FiringTrigger<JumpTrigger> {
 public:
  static constexpr const char* kTypeName = "JumpTrigger";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerEnters;
  static void Describe(Describer<JumpTrigger>& d);
  ObjectRef JumpscareOBJ;
  float jumpScareTime = 0;  ///< seconds of game time it stays (paused time does not count)
  void OnStart() override;

 private:
  friend FiringTrigger;
  void Fire();
  Sequence EndJump();
};

}  // namespace fp::triggers
