/*
 * Registers the look-to-collect pickups' fields, their view reach and their need for a hand icon.
 */
#include "missions/look_to_collect.h"

namespace fp::missions {

void FuseRaycast::Describe(Describer<FuseRaycast>& d) {
  DescribePickup(d, "fuseSound", &FuseRaycast::fuseSound);

  // The frame hook switches the icon on before it tests "Use", so a missing icon stops it ahead of
  // the sound, the removal and onDie.
  d.Needs({"handIconObject"}, "no item can ever be taken by looking at it")
      .ReachesByView(FuseRaycast::kTakenTag, kLookReach);
}
void MissionRaycast::Describe(Describer<MissionRaycast>& d) {
  DescribePickup(d, "objSound", &MissionRaycast::objSound);

  d.Needs({"handIconObject"}, "no item can ever be taken by looking at it")
      .ReachesByView(MissionRaycast::kTakenTag, kLookReach);
}
void ObjectiveScript::Describe(Describer<ObjectiveScript>& d) {
  DescribePickup(d, "objSound", &ObjectiveScript::objSound);

  d.Needs({"handIconObject"}, "no item can ever be taken by looking at it")
      .ReachesByView(ObjectiveScript::kTakenTag, kLookReach);
}

}  // namespace fp::missions
