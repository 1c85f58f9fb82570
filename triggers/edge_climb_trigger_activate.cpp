/*
 * Describes the one collider reference the trigger needs; which bodies set it off and the enabling
 * itself stand in the header.
 */
#include "triggers/edge_climb_trigger_activate.h"

namespace fp::triggers {

void EdgeClimbTriggerActivate::Describe(Describer<EdgeClimbTriggerActivate>& d) {
  d.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);

  d.Needs({"triggerToActivate"}, "the collider is never enabled again");
}

}  // namespace fp::triggers
