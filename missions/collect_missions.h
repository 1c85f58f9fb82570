#pragma once
// Mission counters of collected things and rescued people: each shows its class-wide
// tally and switches level objects while nothing with its tag is left. The raise
// operations are reached only through call lists of the level's items.
#include "missions/mission_counter.h"

namespace fp::missions {

class AmmoMission : public MissionCounter<AmmoMission> {
 public:
  static constexpr const char* kTypeName = "AmmoMission";
  static constexpr const char* kMissionTag = "Ammo";
  static void Describe(Describer<AmmoMission>& d);
  static inline int ammoCount = 0;  ///< boxes taken since the counter started

  ObjectRef ObjTrigger;  ///< switched on while no "Ammo" object is left

  void SaveCivilian() { ++ammoCount; }

 private:
  friend MissionCounter;
  int briefcase = 0;  ///< "Ammo" objects found this frame
  static int& Tally() { return ammoCount; }
  int& Remaining() { return briefcase; }
  void Complete();
};

class BriefcaseMission : public MissionCounter<BriefcaseMission> {
 public:
  static constexpr const char* kTypeName = "BriefcaseMission";
  static constexpr const char* kMissionTag = "Briefcase";
  static void Describe(Describer<BriefcaseMission>& d);
  static inline int briefcaseCount = 0;

  ObjectRef ObjTrigger;

  void SaveCivilian() { ++briefcaseCount; }

 private:
  friend MissionCounter;
  int briefcase = 0;
  static int& Tally() { return briefcaseCount; }
  int& Remaining() { return briefcase; }
  void Complete();
};

class FoodMission : public MissionCounter<FoodMission> {
 public:
  static constexpr const char* kTypeName = "FoodMission";
  static constexpr const char* kMissionTag = "Food";
  static void Describe(Describer<FoodMission>& d);
  static inline int foodCount = 0;

  ObjectRef ObjTrigger;

  void SaveCivilian() { ++foodCount; }

 private:
  friend MissionCounter;
  int briefcase = 0;  ///< the food left; the name is the level data's
  static int& Tally() { return foodCount; }
  int& Remaining() { return briefcase; }
  void Complete();
};

class GasMission : public MissionCounter<GasMission> {
 public:
  static constexpr const char* kTypeName = "GasMission";
  static constexpr const char* kMissionTag = "Gasoline";
  static void Describe(Describer<GasMission>& d);
  static inline int gasCount = 0;

  ObjectRef ObjTrigger;

  void SaveCivilian() { ++gasCount; }

 private:
  friend MissionCounter;
  int briefcase = 0;  ///< the cans left; the name is the level data's
  static int& Tally() { return gasCount; }
  int& Remaining() { return briefcase; }
  void Complete();
};

class DefuseBombMission : public MissionCounter<DefuseBombMission> {
 public:
  static constexpr const char* kTypeName = "DefuseBombMission";
  static constexpr const char* kMissionTag = "Bomb";
  static void Describe(Describer<DefuseBombMission>& d);
  static inline int bombCount = 0;  ///< not shared with DefuseBombMission2's

  ObjectRef ObjTrigger;

  void SaveCivilian() { ++bombCount; }

 private:
  friend MissionCounter;
  int bomb = 0;
  static int& Tally() { return bombCount; }
  int& Remaining() { return bomb; }
  void Complete();
};

class DefuseBombMission2 : public MissionCounter<DefuseBombMission2> {
 public:
  static constexpr const char* kTypeName = "DefuseBombMission2";
  static constexpr const char* kMissionTag = "Bomb";
  static void Describe(Describer<DefuseBombMission2>& d);
  static inline int bombCount = 0;

  ObjectRef ObjTrigger;   ///< switched on
  ObjectRef ObjTrigger1;  ///< switched on
  ObjectRef ObjTrigger2;  ///< switched off

  void SaveCivilian() { ++bombCount; }

 private:
  friend MissionCounter;
  int bomb = 0;
  static int& Tally() { return bombCount; }
  int& Remaining() { return bomb; }
  void Complete();
};

class CivilianSaveMission : public MissionCounter<CivilianSaveMission> {
 public:
  static constexpr const char* kTypeName = "CivilianSaveMission";
  static constexpr const char* kMissionTag = "Objective";
  static void Describe(Describer<CivilianSaveMission>& d);
  static inline int saveCount = 0;

  ObjectRef ObjTrigger;   ///< switched on
  ObjectRef ObjTrigger1;  ///< switched off

  void SaveCivilian() { ++saveCount; }

 private:
  friend MissionCounter;
  int civilian = 0;
  static int& Tally() { return saveCount; }
  int& Remaining() { return civilian; }
  void Complete();
};

class PageMission : public MissionCounter<PageMission> {
 public:
  static constexpr const char* kTypeName = "PageMission";
  static constexpr const char* kMissionTag = "Page";
  static void Describe(Describer<PageMission>& d);
  static inline int pageCount = 0;

  ObjectRef ObjTrigger;   ///< switched on
  ObjectRef ObjTrigger1;  ///< switched on
  ObjectRef ObjTrigger2;  ///< switched off
  ObjectRef ObjTrigger3;  ///< switched off
  ObjectRef ObjTrigger4;  ///< switched on, last

  void PagePickup() { ++pageCount; }

 private:
  friend MissionCounter;
  int page = 0;
  static int& Tally() { return pageCount; }
  int& Remaining() { return page; }
  void Complete();
};

class ObjectiveMission : public MissionCounter<ObjectiveMission> {
 public:
  static constexpr const char* kTypeName = "ObjectiveMission";
  static constexpr const char* kMissionTag = "Objective";
  static void Describe(Describer<ObjectiveMission>& d);
  static inline int objCount = 0;  ///< not shared with MissionCanvas's

  ObjectRef ObjTrigger;   ///< switched off
  ObjectRef ObjTrigger1;  ///< switched off
  ObjectRef ObjTrigger2;  ///< switched on
  ObjectRef ObjTrigger3;  ///< switched on

  void PickupItemObj() { ++objCount; }

 private:
  friend MissionCounter;
  int objective = 0;
  static int& Tally() { return objCount; }
  int& Remaining() { return objective; }
  void Complete();
};

}  // namespace fp::missions
