#include "triggers/new_triggers.h"

namespace fp::triggers {

void NewTrigger::Describe(Describer<NewTrigger>& d) {
  d.Field("ObjTriggerF1", &NewTrigger::ObjTriggerF1)
      .Field("ObjTriggerF2", &NewTrigger::ObjTriggerF2)
      .Field("ObjTriggerT1", &NewTrigger::ObjTriggerT1)
      .Field("ObjTriggerT2", &NewTrigger::ObjTriggerT2);
}
void NewTrigger::Switch() {
  ObjTriggerF1->SetActive(false);
  ObjTriggerF2->SetActive(false);
  ObjTriggerT1->SetActive(true);
  ObjTriggerT2->SetActive(true);
}

void NewTrigger2::Describe(Describer<NewTrigger2>& d) {
  d.Field("ObjTrigger", &NewTrigger2::ObjTrigger)
      .Field("ObjTrigger1", &NewTrigger2::ObjTrigger1)
      .Field("ObjTrigger2", &NewTrigger2::ObjTrigger2)
      .Field("ObjTrigger3", &NewTrigger2::ObjTrigger3)
      .Field("waitTime", &NewTrigger2::waitTime);
}
void NewTrigger2::Switch() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(false);
}

void NewTrigger2a::Describe(Describer<NewTrigger2a>& d) {
  d.Field("ObjTrigger", &NewTrigger2a::ObjTrigger).Field("ObjTrigger2", &NewTrigger2a::ObjTrigger2);
}
void NewTrigger2a::Switch() {
  ObjTrigger->SetActive(true);
  ObjTrigger2->SetActive(false);
}

void NewTrigger3::Describe(Describer<NewTrigger3>& d) {
  d.Field("ObjTrigger", &NewTrigger3::ObjTrigger)
      .Field("ObjTrigger2", &NewTrigger3::ObjTrigger2)
      .Field("ObjTrigger3", &NewTrigger3::ObjTrigger3);
}
void NewTrigger3::Switch() {
  ObjTrigger->SetActive(true);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
}

void NewTriggerCivilian::Describe(Describer<NewTriggerCivilian>& d) {
  d.Field("ObjTrigger", &NewTriggerCivilian::ObjTrigger)
      .Field("waitTime", &NewTriggerCivilian::waitTime);
}
void NewTriggerCivilian::Switch() { ObjTrigger->SetActive(true); }

void NewTriggerExp::Describe(Describer<NewTriggerExp>& d) {
  d.Field("ObjTrigger", &NewTriggerExp::ObjTrigger)
      .Field("ObjTrigger1", &NewTriggerExp::ObjTrigger1)
      .Field("ObjTrigger2", &NewTriggerExp::ObjTrigger2)
      .Field("ObjTrigger3", &NewTriggerExp::ObjTrigger3)
      .Field("ObjTrigger4", &NewTriggerExp::ObjTrigger4);
}
void NewTriggerExp::Switch() {
  ObjTrigger->SetActive(false);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
  ObjTrigger4->SetActive(true);
}

void NewTriggerFinal::Describe(Describer<NewTriggerFinal>& d) {
  d.Field("ObjTrigger", &NewTriggerFinal::ObjTrigger)
      .Field("ObjTrigger1", &NewTriggerFinal::ObjTrigger1)
      .Field("ObjTrigger2", &NewTriggerFinal::ObjTrigger2);
}
void NewTriggerFinal::Switch() {
  ObjTrigger->SetActive(false);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(true);
}

void NewTriggerKey1::Describe(Describer<NewTriggerKey1>& d) {
  d.Field("ObjTrigger", &NewTriggerKey1::ObjTrigger)
      .Field("ObjTrigger1", &NewTriggerKey1::ObjTrigger1);
}
void NewTriggerKey1::Switch() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
}

void NewTriggerPhoto::Describe(Describer<NewTriggerPhoto>& d) {
  d.Field("ObjTrigger1", &NewTriggerPhoto::ObjTrigger1)
      .Field("ObjTrigger2", &NewTriggerPhoto::ObjTrigger2)
      .Field("ObjTrigger3", &NewTriggerPhoto::ObjTrigger3)
      .Field("ObjTrigger4", &NewTriggerPhoto::ObjTrigger4)
      .Field("waitTime", &NewTriggerPhoto::waitTime);
}
void NewTriggerPhoto::Switch() {
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
  ObjTrigger4->SetActive(true);
}

void NewTriggerPhotoEnd::Describe(Describer<NewTriggerPhotoEnd>& d) {
  d.Field("PhotoTrigger", &NewTriggerPhotoEnd::PhotoTrigger)
      .Field("EndTrigger", &NewTriggerPhotoEnd::EndTrigger)
      .Field("TextObj", &NewTriggerPhotoEnd::TextObj)
      .Field("waitTime", &NewTriggerPhotoEnd::waitTime);
}
void NewTriggerPhotoEnd::Switch() {
  PhotoTrigger->SetActive(false);
  EndTrigger->SetActive(true);
  TextObj->SetActive(true);
}

void NewTriggerSoldier::Describe(Describer<NewTriggerSoldier>& d) {
  d.Field("ObjTrigger", &NewTriggerSoldier::ObjTrigger)
      .Field("waitTime", &NewTriggerSoldier::waitTime);
}
void NewTriggerSoldier::Switch() { ObjTrigger->SetActive(true); }

void New2TriggerSoldier::Describe(Describer<New2TriggerSoldier>& d) {
  d.Field("ObjTrigger", &New2TriggerSoldier::ObjTrigger)
      .Field("ObjTrigger2", &New2TriggerSoldier::ObjTrigger2)
      .Field("ObjTrigger3", &New2TriggerSoldier::ObjTrigger3);
}
void New2TriggerSoldier::Switch() {
  ObjTrigger->SetActive(false);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
}

}  // namespace fp::triggers
