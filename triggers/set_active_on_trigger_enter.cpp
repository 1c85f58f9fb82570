/*
 * Describes and carries out the switching of a whole list of objects to one shared flag.
 */
#include "triggers/set_active_on_trigger_enter.h"

namespace fp::triggers {

void setActiveOnTriggerEnter::Describe(Describer<setActiveOnTriggerEnter>& d) {
  d.Field("objectsToSet", &setActiveOnTriggerEnter::objectsToSet)
      .Field("active", &setActiveOnTriggerEnter::active)
      .Field("selfDestroy", &setActiveOnTriggerEnter::selfDestroy);

  d.Needs({"objectsToSet"},
          "the trigger's switching stops there; later switches and its removal never happen");
}

void setActiveOnTriggerEnter::Fire() {
  for (const ObjectRef& target : objectsToSet) target->SetActive(active);
  // Comes after the loop, so an empty list switches nothing but still removes the trigger when
  // selfDestroy is set.
  if (selfDestroy) Destroy(object());
}

}  // namespace fp::triggers
