/*
 * Describes nine mission counters to the engine and defines what each one switches when it
 * completes. The `MissionCounter` base reaches each class's private `Tally`, `Remaining` and
 * `Complete` through the friend declaration in the header. The raise operations only add to the
 * tally; completion depends on the tagged objects left in the level. Because each `Complete` sets
 * fixed states and toggles nothing, running it again gives the same result.
 */
#include "missions/collect_missions.h"

namespace fp::missions {

// The tally is static, so it is passed by plain address, while the fields go in as member
// pointers. All instances of the class share that one tally, but each keeps its own `briefcase`
// count.
void AmmoMission::Describe(Describer<AmmoMission>& d) {
  d.PrivateField("briefcase", &AmmoMission::briefcase)
      .Field("ObjTrigger", &AmmoMission::ObjTrigger)
      .PrivateField("text", &AmmoMission::text)
      .Counter("ammoCount", &ammoCount, 0)
      .Op("SaveCivilian", &AmmoMission::SaveCivilian);

  // The tag repeats `kMissionTag` from the header, so change both together. With three "Ammo"
  // objects and two of them gone, `briefcase` is 1 and nothing is switched; at 0 `ObjTrigger` goes
  // on.
  d.Needs({"ObjTrigger"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Ammo");
}
void AmmoMission::Complete() { ObjTrigger->SetActive(true); }

// `SaveCivilian` is the name the items' call lists use, so it must stay registered although it
// raises the briefcase tally here.
void BriefcaseMission::Describe(Describer<BriefcaseMission>& d) {
  d.PrivateField("briefcase", &BriefcaseMission::briefcase)
      .Field("ObjTrigger", &BriefcaseMission::ObjTrigger)
      .PrivateField("text", &BriefcaseMission::text)
      .Counter("briefcaseCount", &briefcaseCount, 0)
      .Op("SaveCivilian", &BriefcaseMission::SaveCivilian);

  d.Needs({"ObjTrigger"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Briefcase");
}
void BriefcaseMission::Complete() { ObjTrigger->SetActive(true); }

void FoodMission::Describe(Describer<FoodMission>& d) {
  d.PrivateField("briefcase", &FoodMission::briefcase)
      .Field("ObjTrigger", &FoodMission::ObjTrigger)
      .PrivateField("text", &FoodMission::text)
      .Counter("foodCount", &foodCount, 0)
      .Op("SaveCivilian", &FoodMission::SaveCivilian);

  d.Needs({"ObjTrigger"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Food");
}
void FoodMission::Complete() { ObjTrigger->SetActive(true); }

void GasMission::Describe(Describer<GasMission>& d) {
  d.PrivateField("briefcase", &GasMission::briefcase)
      .Field("ObjTrigger", &GasMission::ObjTrigger)
      .PrivateField("text", &GasMission::text)
      .Counter("gasCount", &gasCount, 0)
      .Op("SaveCivilian", &GasMission::SaveCivilian);

  // The tag is "Gasoline", not the shorter word in the class name; objects tagged otherwise are
  // not counted.
  d.Needs({"ObjTrigger"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Gasoline");
}
void GasMission::Complete() { ObjTrigger->SetActive(true); }

// Counts the same "Bomb" tag as DefuseBombMission2, so in one level both would see the same
// objects left, yet each raises only its own `bombCount`.
void DefuseBombMission::Describe(Describer<DefuseBombMission>& d) {
  d.PrivateField("bomb", &DefuseBombMission::bomb)
      .Field("ObjTrigger", &DefuseBombMission::ObjTrigger)
      .PrivateField("text", &DefuseBombMission::text)
      .Counter("bombCount", &bombCount, 0)
      .Op("SaveCivilian", &DefuseBombMission::SaveCivilian);

  d.Needs({"ObjTrigger"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Bomb");
}
void DefuseBombMission::Complete() { ObjTrigger->SetActive(true); }

void DefuseBombMission2::Describe(Describer<DefuseBombMission2>& d) {
  d.PrivateField("bomb", &DefuseBombMission2::bomb)
      .Field("ObjTrigger", &DefuseBombMission2::ObjTrigger)
      .Field("ObjTrigger1", &DefuseBombMission2::ObjTrigger1)
      .Field("ObjTrigger2", &DefuseBombMission2::ObjTrigger2)
      .PrivateField("text", &DefuseBombMission2::text)
      .Counter("bombCount", &bombCount, 0)
      .Op("SaveCivilian", &DefuseBombMission2::SaveCivilian);

  d.Needs({"ObjTrigger", "ObjTrigger1", "ObjTrigger2"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Bomb");
}
// A missing reference stops the run at its line: without `ObjTrigger1`, `ObjTrigger` is already on
// while `ObjTrigger2` stays as it was.
void DefuseBombMission2::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(false);
}

// Waits for the same "Objective" tag as ObjectiveMission, but keeps a separate tally.
void CivilianSaveMission::Describe(Describer<CivilianSaveMission>& d) {
  d.PrivateField("civilian", &CivilianSaveMission::civilian)
      .Field("ObjTrigger", &CivilianSaveMission::ObjTrigger)
      .Field("ObjTrigger1", &CivilianSaveMission::ObjTrigger1)
      .PrivateField("text", &CivilianSaveMission::text)
      .Counter("saveCount", &saveCount, 0)
      .Op("SaveCivilian", &CivilianSaveMission::SaveCivilian);

  d.Needs({"ObjTrigger", "ObjTrigger1"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Objective");
}
// `ObjTrigger` goes on here but off in ObjectiveMission. The field names carry no common meaning
// across the classes, so level data must be wired for the particular class.
void CivilianSaveMission::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(false);
}

void PageMission::Describe(Describer<PageMission>& d) {
  d.PrivateField("page", &PageMission::page)
      .Field("ObjTrigger", &PageMission::ObjTrigger)
      .Field("ObjTrigger1", &PageMission::ObjTrigger1)
      .Field("ObjTrigger2", &PageMission::ObjTrigger2)
      .Field("ObjTrigger3", &PageMission::ObjTrigger3)
      .Field("ObjTrigger4", &PageMission::ObjTrigger4)
      .PrivateField("text", &PageMission::text)
      .Counter("pageCount", &pageCount, 0)
      .Op("PagePickup", &PageMission::PagePickup);

  d.Needs({"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3", "ObjTrigger4"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Page");
}
// The calls follow the field order, not the on or off state. An object added here also needs a
// field entry in Describe and its name in the `Needs` list.
void PageMission::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(false);
  ObjTrigger3->SetActive(false);
  ObjTrigger4->SetActive(true);
}

// The raise operation is registered as `PickupItemObj`, so a call list that names `SaveCivilian`
// does not match this counter.
void ObjectiveMission::Describe(Describer<ObjectiveMission>& d) {
  d.PrivateField("objective", &ObjectiveMission::objective)
      .Field("ObjTrigger", &ObjectiveMission::ObjTrigger)
      .Field("ObjTrigger1", &ObjectiveMission::ObjTrigger1)
      .Field("ObjTrigger2", &ObjectiveMission::ObjTrigger2)
      .Field("ObjTrigger3", &ObjectiveMission::ObjTrigger3)
      .PrivateField("text", &ObjectiveMission::text)
      .Counter("objCount", &objCount, 0)
      .Op("PickupItemObj", &ObjectiveMission::PickupItemObj);

  d.Needs({"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3"},
          "the mission's completion stops there; what it switches next is never switched")
      .NeedsComponent("TextLabel", "the counter never counts down, so its mission never completes")
      .CountsTag("Objective");
}
// The two objects to hide go first. If `ObjTrigger2` is missing, both are already off and neither
// of the later two comes on.
void ObjectiveMission::Complete() {
  ObjTrigger->SetActive(false);
  ObjTrigger1->SetActive(false);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
}

}  // namespace fp::missions
