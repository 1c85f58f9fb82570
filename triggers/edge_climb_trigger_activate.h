#pragma once
// Enables again a box collider that another trigger switched off (the edge the
// player climbs), whenever any body enters. Nothing here switches it off again.
#include "triggers/firing_trigger.h"

namespace fp::triggers {

class EdgeClimbTriggerActivate : public FiringTrigger<EdgeClimbTriggerActivate> {
 public:
  static constexpr const char* kTypeName = "EdgeClimbTriggerActivate";
  static constexpr FiresOn kFiresOn = FiresOn::AnyBodyEnters;
  static void Describe(Describer<EdgeClimbTriggerActivate>& d);
  Ref<BoxCollider> triggerToActivate;

 private:
  friend FiringTrigger;
  void Fire() { triggerToActivate->SetEnabled(true); }
};

}  // namespace fp::triggers
