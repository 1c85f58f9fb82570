/*
 * Hands the mission component classes to the registry by type, grouped by kind. The shared
 * templates, such as Collectible and DefendZone, are not added themselves; only the classes built
 * on them are. Add takes the class as a template argument, so a new component needs its header
 * included here as well as its own line.
 */
#include "missions/register_missions.h"

#include "missions/collect_missions.h"
#include "missions/collectibles.h"
#include "missions/defend_zones.h"
#include "missions/kill_missions.h"
#include "missions/look_to_collect.h"
#include "missions/timed_missions.h"

namespace fp::missions {

void RegisterMissions(Registry& r) {
  // Mission counters.
  r.Add<AmmoMission>();
  r.Add<BriefcaseMission>();
  r.Add<FoodMission>();
  r.Add<GasMission>();
  r.Add<DefuseBombMission>();
  r.Add<DefuseBombMission2>();
  r.Add<CivilianSaveMission>();
  r.Add<PageMission>();
  r.Add<ObjectiveMission>();
  // BookMission, FuseMission and MissionCanvas are counters too, though their completion steps run
  // as delayed sequences.
  r.Add<BookMission>();
  r.Add<FuseMission>();
  r.Add<MissionCanvas>();
  r.Add<EnemyKillMission>();
  r.Add<BossKillMission>();
  r.Add<HeartKillMission>();
  // Collectibles.
  r.Add<AmmoCollect>();
  r.Add<BombDefuse>();
  r.Add<BriefcaseCollect>();
  r.Add<FoodCollect>();
  r.Add<FuseCollect>();
  r.Add<GasCollect>();
  r.Add<MissionCollect>();
  r.Add<ObjectiveCollect>();
  r.Add<PageCollect>();
  r.Add<TeddyCollect>();
  r.Add<SaveCivilian>();
  // Look-to-collect pickups.
  r.Add<FuseRaycast>();
  r.Add<MissionRaycast>();
  r.Add<ObjectiveScript>();
  // Defend zones.
  r.Add<DefendAmmoMission>();
  r.Add<DefendCiviliansMission>();
  r.Add<DefendFoodMission>();
  r.Add<DefendTruckMission>();
  r.Add<DefendTruckTimer>();
}

}  // namespace fp::missions
