#pragma once
// Hangs an object under a new parent when the player walks in (or moves it to the
// top level of the scene when no parent is set), without moving it in the world.
#include "triggers/firing_trigger.h"

namespace fp::triggers {

class setParentOnTriggerEnter : public FiringTrigger<setParentOnTriggerEnter> {
 public:
  static constexpr const char* kTypeName = "setParentOnTriggerEnter";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerEnters;
  static void Describe(Describer<setParentOnTriggerEnter>& d);
  ObjectRef parentObject;  ///< the object re-parented
  ObjectRef parentTo;      ///< its new parent; unset: the top level of the scene
  bool selfDestroy = true;

 private:
  friend FiringTrigger;
  void Fire();
};

}  // namespace fp::triggers
