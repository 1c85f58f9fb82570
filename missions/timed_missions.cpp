#include "missions/timed_missions.h"

namespace fp::missions {

namespace {
// Scaled seconds the completion message stays before the level moves on.
constexpr float kMessageSeconds = 3.0f;
// Scaled seconds before the objective canvas switches its objects on.
constexpr float kCanvasDelaySeconds = 1.5f;
}  // namespace

void BookMission::Describe(Describer<BookMission>& d) {
  d.PrivateField("fuse", &BookMission::fuse)
      .Field("textObj", &BookMission::textObj)
      .Field("Obj1", &BookMission::Obj1)
      .PrivateField("text", &BookMission::text)
      .Counter("bookCount", &bookCount, 0)
      .Op("GetThoseBooks", &BookMission::GetThoseBooks)
      .Sequence("BooksCollected", &BookMission::BooksCollected);

  d.Needs({"textObj", "Obj1"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Objective");
}
void BookMission::Complete() {
  // A missing message object stops the step before the sequence starts.
  textObj->SetActive(true);
  StartSequence("BooksCollected");
}
Sequence BookMission::BooksCollected() {
  co_await WaitSeconds(kMessageSeconds);
  textObj->SetActive(false);
  Obj1->SetActive(true);
  // Takes the tally label off the screen and ends the sequences started since.
  Destroy(object());
}

void FuseMission::Describe(Describer<FuseMission>& d) {
  d.PrivateField("fuse", &FuseMission::fuse)
      .Field("textObj", &FuseMission::textObj)
      .Field("Obj1", &FuseMission::Obj1)
      .Field("Obj2", &FuseMission::Obj2)
      .PrivateField("text", &FuseMission::text)
      .Counter("fuseCount", &fuseCount, 0)
      .Op("GetThoseFuses", &FuseMission::GetThoseFuses)
      .Sequence("FusesCollected", &FuseMission::FusesCollected);

  d.Needs({"textObj", "Obj1", "Obj2"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Fuse");
}
void FuseMission::Complete() {
  textObj->SetActive(true);
  StartSequence("FusesCollected");
}
Sequence FuseMission::FusesCollected() {
  co_await WaitSeconds(kMessageSeconds);
  textObj->SetActive(false);
  Obj1->SetActive(false);
  Obj2->SetActive(true);
  Destroy(object());
}

void MissionCanvas::Describe(Describer<MissionCanvas>& d) {
  d.PrivateField("obj", &MissionCanvas::obj)
      .Field("Obj0", &MissionCanvas::Obj0)
      .Field("Obj1", &MissionCanvas::Obj1)
      .PrivateField("text", &MissionCanvas::text)
      .Counter("objCount", &objCount, 0)
      .Op("GetObjItems", &MissionCanvas::GetObjItems)
      .Sequence("ObjCompleted", &MissionCanvas::ObjCompleted);

  d.Needs({"Obj0", "Obj1"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Objective");
}
void MissionCanvas::Complete() { StartSequence("ObjCompleted"); }
Sequence MissionCanvas::ObjCompleted() {
  co_await WaitSeconds(kCanvasDelaySeconds);
  // The canvas stays: from now on some sequence switches these on in every frame.
  Obj0->SetActive(true);
  Obj1->SetActive(true);
}

}  // namespace fp::missions
