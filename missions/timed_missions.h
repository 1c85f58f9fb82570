#pragma once
// Mission counters whose completion runs through a timed sequence. Each frame with
// nothing tagged left starts one more sequence; the first to end its wait wins, and
// the book and fuse counters then destroy their own object, ending the rest.
#include "missions/mission_counter.h"

namespace fp::missions {

class BookMission : public MissionCounter<BookMission> {
 public:
  static constexpr const char* kTypeName = "BookMission";
  static constexpr const char* kMissionTag = "Objective";
  static void Describe(Describer<BookMission>& d);
  static inline int bookCount = 0;

  ObjectRef textObj;  ///< the "all found" message, shown for 3 s
  ObjectRef Obj1;     ///< switched on after the message

  void GetThoseBooks() { ++bookCount; }

 private:
  friend MissionCounter;
  int fuse = 0;  ///< the books left; the name is the level data's
  static int& Tally() { return bookCount; }
  int& Remaining() { return fuse; }
  void Complete();
  Sequence BooksCollected();
};

class FuseMission : public MissionCounter<FuseMission> {
 public:
  static constexpr const char* kTypeName = "FuseMission";
  static constexpr const char* kMissionTag = "Fuse";
  static void Describe(Describer<FuseMission>& d);
  static inline int fuseCount = 0;

  ObjectRef textObj;  ///< the "all found" message, shown for 3 s
  ObjectRef Obj1;     ///< switched off after the message
  ObjectRef Obj2;     ///< then switched on

  void GetThoseFuses() { ++fuseCount; }

 private:
  friend MissionCounter;
  int fuse = 0;
  static int& Tally() { return fuseCount; }
  int& Remaining() { return fuse; }
  void Complete();
  Sequence FusesCollected();
};

class MissionCanvas : public MissionCounter<MissionCanvas> {
 public:
  static constexpr const char* kTypeName = "MissionCanvas";
  static constexpr const char* kMissionTag = "Objective";
  static void Describe(Describer<MissionCanvas>& d);
  static inline int objCount = 0;  ///< not shared with ObjectiveMission's

  ObjectRef Obj0;  ///< switched on 1.5 s after the last objective went
  ObjectRef Obj1;  ///< likewise

  void GetObjItems() { ++objCount; }

 private:
  friend MissionCounter;
  int obj = 0;
  static int& Tally() { return objCount; }
  int& Remaining() { return obj; }
  void Complete();
  Sequence ObjCompleted();
};

}  // namespace fp::missions
