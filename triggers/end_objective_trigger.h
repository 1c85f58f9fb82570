#pragma once
// The "Use" trigger of a level's final objective: it shows what is happening, and
// after a wait swaps the locked door for the unlocked one and the switch from off to
// on. Leaving the volume or letting go of "Use" does not call the swap off.
#include "triggers/firing_trigger.h"

namespace fp::triggers {

class EndObjectiveTrigger : public FiringTrigger<EndObjectiveTrigger> {
 public:
  static constexpr const char* kTypeName = "EndObjectiveTrigger";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static void Describe(Describer<EndObjectiveTrigger>& d);

  ObjectRef textObject;   ///< shown while the objective completes
  ObjectRef textObject1;  ///< a hint hidden for good when it fires
  int waitTime = 0;       ///< whole seconds from the first firing to the swap
  ObjectRef DoorLocked;
  ObjectRef DoorUnlocked;
  ObjectRef SwitchOff;
  ObjectRef SwitchOn;
  ObjectRef SoundObj;  ///< switched on when it fires, never off

  void OnStart() override;

 private:
  friend FiringTrigger;
  void Fire();
  Sequence WaitForSec();
};

}  // namespace fp::triggers
