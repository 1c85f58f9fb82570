#include "missions/defend_zones.h"

namespace fp::missions {

void DefendAmmoMission::Describe(Describer<DefendAmmoMission>& d) { DescribeZone(d); }
void DefendCiviliansMission::Describe(Describer<DefendCiviliansMission>& d) { DescribeZone(d); }
void DefendFoodMission::Describe(Describer<DefendFoodMission>& d) { DescribeZone(d); }
void DefendTruckMission::Describe(Describer<DefendTruckMission>& d) { DescribeZone(d); }
void DefendTruckTimer::Describe(Describer<DefendTruckTimer>& d) { DescribeZone(d); }

}  // namespace fp::missions
