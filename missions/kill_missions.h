#pragma once
// Mission counters of kills: the kit runs each enemy's death call list once per kill,
// and the level wires it to `CountingKills`. A killed enemy stops being an active
// object with the counted tag, which is what completes the mission.
#include "missions/mission_counter.h"

namespace fp::missions {

class EnemyKillMission : public MissionCounter<EnemyKillMission> {
 public:
  static constexpr const char* kTypeName = "EnemyKillMission";
  static constexpr const char* kMissionTag = "Flesh";
  static void Describe(Describer<EnemyKillMission>& d);
  static inline int killCount = 0;  ///< each kill mission keeps its own

  ObjectRef ObjTrigger;

  void CountingKills() { ++killCount; }

 private:
  friend MissionCounter;
  int enemy = 0;
  static int& Tally() { return killCount; }
  int& Remaining() { return enemy; }
  void Complete();
};

class BossKillMission : public MissionCounter<BossKillMission> {
 public:
  static constexpr const char* kTypeName = "BossKillMission";
  static constexpr const char* kMissionTag = "BossZombie";
  static void Describe(Describer<BossKillMission>& d);
  static inline int killCount = 0;

  ObjectRef ObjTrigger;

  void CountingKills() { ++killCount; }

 private:
  friend MissionCounter;
  int enemy = 0;
  static int& Tally() { return killCount; }
  int& Remaining() { return enemy; }
  void Complete();
};

class HeartKillMission : public MissionCounter<HeartKillMission> {
 public:
  static constexpr const char* kTypeName = "HeartKillMission";
  static constexpr const char* kMissionTag = "Objective";
  static void Describe(Describer<HeartKillMission>& d);
  static inline int killCount = 0;

  ObjectRef ObjTrigger;   ///< switched on
  ObjectRef ObjTrigger1;  ///< switched on
  ObjectRef ObjTrigger2;  ///< switched off
  ObjectRef ObjTrigger3;  ///< switched off

  void CountingKills() { ++killCount; }

 private:
  friend MissionCounter;
  int enemy = 0;
  static int& Tally() { return killCount; }
  int& Remaining() { return enemy; }
  void Complete();
};

}  // namespace fp::missions
