/*
 * Registers the kill counters and carries out their completion steps. CountingKills raises only
 * the tally on the label; the shared frame hook recounts active objects with the mission tag and
 * calls Complete when none is left. With three tagged enemies and two killed, the label reads 2
 * and enemy is 1; the third kill brings enemy to 0 and completes the mission.
 */
#include "missions/kill_missions.h"

namespace fp::missions {

void EnemyKillMission::Describe(Describer<EnemyKillMission>& d) {
  d.PrivateField("enemy", &EnemyKillMission::enemy)
      .Field("ObjTrigger", &EnemyKillMission::ObjTrigger)
      .PrivateField("text", &EnemyKillMission::text)
      .Counter("killCount", &killCount, 0)
      .Op("CountingKills", &EnemyKillMission::CountingKills);

  d.Needs({"ObjTrigger"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Flesh");
}
// Runs in every frame with no tagged object left, so ObjTrigger is switched on again if something
// else switches it off while the counter runs.
void EnemyKillMission::Complete() { ObjTrigger->SetActive(true); }

void BossKillMission::Describe(Describer<BossKillMission>& d) {
  d.PrivateField("enemy", &BossKillMission::enemy)
      .Field("ObjTrigger", &BossKillMission::ObjTrigger)
      .PrivateField("text", &BossKillMission::text)
      .Counter("killCount", &killCount, 0)
      .Op("CountingKills", &BossKillMission::CountingKills);

  // The tag is written out here and again as kMissionTag, which is the one the frame hook searches
  // for; the two must change together.
  d.Needs({"ObjTrigger"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("BossZombie");
}
void BossKillMission::Complete() { ObjTrigger->SetActive(true); }

void HeartKillMission::Describe(Describer<HeartKillMission>& d) {
  d.PrivateField("enemy", &HeartKillMission::enemy)
      .Field("ObjTrigger", &HeartKillMission::ObjTrigger)
      .Field("ObjTrigger1", &HeartKillMission::ObjTrigger1)
      .Field("ObjTrigger2", &HeartKillMission::ObjTrigger2)
      .Field("ObjTrigger3", &HeartKillMission::ObjTrigger3)
      .PrivateField("text", &HeartKillMission::text)
      .Counter("killCount", &killCount, 0)
      .Op("CountingKills", &HeartKillMission::CountingKills);

  d.Needs({"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Objective");
}
// The order matters when a reference is missing: without ObjTrigger2 the first two objects are
// switched on, but ObjTrigger3 stays as it was.
void HeartKillMission::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(false);
  ObjTrigger3->SetActive(false);
}

}  // namespace fp::missions
