#include "missions/look_to_collect.h"

namespace fp::missions {

void FuseRaycast::Describe(Describer<FuseRaycast>& d) {
  DescribePickup(d, "fuseSound", &FuseRaycast::fuseSound);
}
void MissionRaycast::Describe(Describer<MissionRaycast>& d) {
  DescribePickup(d, "objSound", &MissionRaycast::objSound);
}
void ObjectiveScript::Describe(Describer<ObjectiveScript>& d) {
  DescribePickup(d, "objSound", &ObjectiveScript::objSound);
}

}  // namespace fp::missions
