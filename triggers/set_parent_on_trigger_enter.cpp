/*
 * Describes and carries out the move of one object to another parent.
 */
#include "triggers/set_parent_on_trigger_enter.h"

namespace fp::triggers {

void setParentOnTriggerEnter::Describe(Describer<setParentOnTriggerEnter>& d) {
  d.Field("parentObject", &setParentOnTriggerEnter::parentObject)
      .Field("parentTo", &setParentOnTriggerEnter::parentTo)
      .Field("selfDestroy", &setParentOnTriggerEnter::selfDestroy);

  // parentTo is not listed because Fire() accepts it unset and passes an empty SceneObject
  // instead.
  d.Needs({"parentObject"}, "nothing is re-parented and the trigger stays");
}

void setParentOnTriggerEnter::Fire() {
  // SetParent keeps the world position and rotation.
  parentObject->SetParent(parentTo ? parentTo.get() : SceneObject());
  // With selfDestroy false, each later entry of the player sets the same parent again.
  if (selfDestroy) Destroy(object());
}

}  // namespace fp::triggers
