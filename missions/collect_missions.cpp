#include "missions/collect_missions.h"

namespace fp::missions {

void AmmoMission::Describe(Describer<AmmoMission>& d) {
  d.Field("briefcase", &AmmoMission::briefcase)
      .Field("ObjTrigger", &AmmoMission::ObjTrigger)
      .Field("text", &AmmoMission::text)
      .Counter("ammoCount", &ammoCount, 0)
      .Op("SaveCivilian", &AmmoMission::SaveCivilian);
}
void AmmoMission::Complete() { ObjTrigger->SetActive(true); }

void BriefcaseMission::Describe(Describer<BriefcaseMission>& d) {
  d.Field("briefcase", &BriefcaseMission::briefcase)
      .Field("ObjTrigger", &BriefcaseMission::ObjTrigger)
      .Field("text", &BriefcaseMission::text)
      .Counter("briefcaseCount", &briefcaseCount, 0)
      .Op("SaveCivilian", &BriefcaseMission::SaveCivilian);
}
void BriefcaseMission::Complete() { ObjTrigger->SetActive(true); }

void FoodMission::Describe(Describer<FoodMission>& d) {
  d.Field("briefcase", &FoodMission::briefcase)
      .Field("ObjTrigger", &FoodMission::ObjTrigger)
      .Field("text", &FoodMission::text)
      .Counter("foodCount", &foodCount, 0)
      .Op("SaveCivilian", &FoodMission::SaveCivilian);
}
void FoodMission::Complete() { ObjTrigger->SetActive(true); }

void GasMission::Describe(Describer<GasMission>& d) {
  d.Field("briefcase", &GasMission::briefcase)
      .Field("ObjTrigger", &GasMission::ObjTrigger)
      .Field("text", &GasMission::text)
      .Counter("gasCount", &gasCount, 0)
      .Op("SaveCivilian", &GasMission::SaveCivilian);
}
void GasMission::Complete() { ObjTrigger->SetActive(true); }

void DefuseBombMission::Describe(Describer<DefuseBombMission>& d) {
  d.Field("bomb", &DefuseBombMission::bomb)
      .Field("ObjTrigger", &DefuseBombMission::ObjTrigger)
      .Field("text", &DefuseBombMission::text)
      .Counter("bombCount", &bombCount, 0)
      .Op("SaveCivilian", &DefuseBombMission::SaveCivilian);
}
void DefuseBombMission::Complete() { ObjTrigger->SetActive(true); }

void DefuseBombMission2::Describe(Describer<DefuseBombMission2>& d) {
  d.Field("bomb", &DefuseBombMission2::bomb)
      .Field("ObjTrigger", &DefuseBombMission2::ObjTrigger)
      .Field("ObjTrigger1", &DefuseBombMission2::ObjTrigger1)
      .Field("ObjTrigger2", &DefuseBombMission2::ObjTrigger2)
      .Field("text", &DefuseBombMission2::text)
      .Counter("bombCount", &bombCount, 0)
      .Op("SaveCivilian", &DefuseBombMission2::SaveCivilian);
}
void DefuseBombMission2::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(false);
}

void CivilianSaveMission::Describe(Describer<CivilianSaveMission>& d) {
  d.Field("civilian", &CivilianSaveMission::civilian)
      .Field("ObjTrigger", &CivilianSaveMission::ObjTrigger)
      .Field("ObjTrigger1", &CivilianSaveMission::ObjTrigger1)
      .Field("text", &CivilianSaveMission::text)
      .Counter("saveCount", &saveCount, 0)
      .Op("SaveCivilian", &CivilianSaveMission::SaveCivilian);
}
void CivilianSaveMission::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(false);
}

void PageMission::Describe(Describer<PageMission>& d) {
  d.Field("page", &PageMission::page)
      .Field("ObjTrigger", &PageMission::ObjTrigger)
      .Field("ObjTrigger1", &PageMission::ObjTrigger1)
      .Field("ObjTrigger2", &PageMission::ObjTrigger2)
      .Field("ObjTrigger3", &PageMission::ObjTrigger3)
      .Field("ObjTrigger4", &PageMission::ObjTrigger4)
      .Field("text", &PageMission::text)
      .Counter("pageCount", &pageCount, 0)
      .Op("PagePickup", &PageMission::PagePickup);
}
void PageMission::Complete() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(false);
  ObjTrigger3->SetActive(false);
  ObjTrigger4->SetActive(true);
}

void ObjectiveMission::Describe(Describer<ObjectiveMission>& d) {
  d.Field("objective", &ObjectiveMission::objective)
      .Field("ObjTrigger", &ObjectiveMission::ObjTrigger)
      .Field("ObjTrigger1", &ObjectiveMission::ObjTrigger1)
      .Field("ObjTrigger2", &ObjectiveMission::ObjTrigger2)
      .Field("ObjTrigger3", &ObjectiveMission::ObjTrigger3)
      .Field("text", &ObjectiveMission::text)
      .Counter("objCount", &objCount, 0)
      .Op("PickupItemObj", &ObjectiveMission::PickupItemObj);
}
void ObjectiveMission::Complete() {
  ObjTrigger->SetActive(false);
  ObjTrigger1->SetActive(false);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
}

}  // namespace fp::missions
