#pragma once
// Switches a list of objects to one active flag when the player walks in, and by
// default removes itself. An unset entry stops the switching there (later entries
// keep their state and the trigger stays).
#include <vector>

#include "triggers/firing_trigger.h"

namespace fp::triggers {

class setActiveOnTriggerEnter : public FiringTrigger<setActiveOnTriggerEnter> {
 public:
  static constexpr const char* kTypeName = "setActiveOnTriggerEnter";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerEnters;
  static void Describe(Describer<setActiveOnTriggerEnter>& d);
  std::vector<ObjectRef> objectsToSet;  ///< switched in list order
  bool active = true;
  bool selfDestroy = true;

 private:
  friend FiringTrigger;
  void Fire();
};

}  // namespace fp::triggers
