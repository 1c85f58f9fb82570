#include "missions/kill_missions.h"

namespace fp::missions {

void EnemyKillMission::Describe(Describer<EnemyKillMission>& d) {
  d.PrivateField("enemy", &EnemyKillMission::enemy)
      .Field("ObjTrigger", &EnemyKillMission::ObjTrigger)
      .PrivateField("text", &EnemyKillMission::text)
      .Counter("killCount", &killCount, 0)
      .Op("CountingKills", &EnemyKillMission::CountingKills);
}
void EnemyKillMission::Complete() { ObjTrigger->SetActive(true); }

void BossKillMission::Describe(Describer<BossKillMission>& d) {
  d.PrivateField("enemy", &BossKillMission::enemy)
      .Field("ObjTrigger", &BossKillMission::ObjTrigger)
      .PrivateField("text", &BossKillMission::text)
      .Counter("killCount", &killCount, 0)
      .Op("CountingKills", &BossKillMission::CountingKills);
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
}
void HeartKillMission::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(false);
  ObjTrigger3->SetActive(false);
}

}  // namespace fp::missions
