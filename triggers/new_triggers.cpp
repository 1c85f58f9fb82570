/*
 * Gives each switching trigger its field descriptions and its list of switches. FiringTrigger
 * decides when a trigger goes off and calls SwitchingTrigger's Fire(), which runs Switch() first
 * and only then removes the trigger, starts its wait or does nothing more. Switch() therefore
 * holds only the immediate changes and may run many times for a "Use" trigger, so it sets fixed
 * states and never toggles. The strings given to Needs() repeat those given to Field(), so a
 * renamed field has to change in both.
 */
#include "triggers/new_triggers.h"

namespace fp::triggers {

void NewTrigger::Describe(Describer<NewTrigger>& d) {
  d.Field("ObjTriggerF1", &NewTrigger::ObjTriggerF1)
      .Field("ObjTriggerF2", &NewTrigger::ObjTriggerF2)
      .Field("ObjTriggerT1", &NewTrigger::ObjTriggerT1)
      .Field("ObjTriggerT2", &NewTrigger::ObjTriggerT2);

  // Every reference is listed because Switch() uses each without a test for unset.
  d.Needs({"ObjTriggerF1", "ObjTriggerF2", "ObjTriggerT1", "ObjTriggerT2"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// Order shows when a reference is unset: without ObjTriggerT1, both F objects are already off,
// ObjTriggerT2 is never reached and the trigger is not removed.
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

  // waitTime is not listed, as it is a plain number with a default of 0 and not a reference that
  // can be unset.
  d.Needs({"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// Runs in every held step, while the first step's wait sets the end: with waitTime 1.5 and "Use"
// held from 0 s to 1 s, the trigger goes at about 1.5 s, not 2.5 s.
void NewTrigger2::Switch() {
  ObjTrigger->SetActive(true);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(false);
}

void NewTrigger2a::Describe(Describer<NewTrigger2a>& d) {
  d.Field("ObjTrigger", &NewTrigger2a::ObjTrigger).Field("ObjTrigger2", &NewTrigger2a::ObjTrigger2);

  d.Needs({"ObjTrigger", "ObjTrigger2"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// Nothing removes this trigger afterwards, so holding "Use" inside later sets both states again,
// even if something else has changed them since.
void NewTrigger2a::Switch() {
  ObjTrigger->SetActive(true);
  ObjTrigger2->SetActive(false);
}

void NewTrigger3::Describe(Describer<NewTrigger3>& d) {
  d.Field("ObjTrigger", &NewTrigger3::ObjTrigger)
      .Field("ObjTrigger2", &NewTrigger3::ObjTrigger2)
      .Field("ObjTrigger3", &NewTrigger3::ObjTrigger3);

  d.Needs({"ObjTrigger", "ObjTrigger2", "ObjTrigger3"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// Fires on each entry of any body and stays armed, so a later entry switches on again whatever was
// switched off in between.
void NewTrigger3::Switch() {
  ObjTrigger->SetActive(true);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
}

void NewTriggerCivilian::Describe(Describer<NewTriggerCivilian>& d) {
  d.Field("ObjTrigger", &NewTriggerCivilian::ObjTrigger)
      .Field("waitTime", &NewTriggerCivilian::waitTime);

  d.Needs({"ObjTrigger"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// The object comes on in the first held step; waitTime delays only the removal of the trigger.
void NewTriggerCivilian::Switch() { ObjTrigger->SetActive(true); }

void NewTriggerExp::Describe(Describer<NewTriggerExp>& d) {
  d.Field("ObjTrigger", &NewTriggerExp::ObjTrigger)
      .Field("ObjTrigger1", &NewTriggerExp::ObjTrigger1)
      .Field("ObjTrigger2", &NewTriggerExp::ObjTrigger2)
      .Field("ObjTrigger3", &NewTriggerExp::ObjTrigger3)
      .Field("ObjTrigger4", &NewTriggerExp::ObjTrigger4);

  d.Needs({"ObjTrigger", "ObjTrigger1", "ObjTrigger2", "ObjTrigger3"},
          "the trigger's switching stops there; later switches and its removal never happen")
      .Needs({"ObjTrigger4"},
             "the trigger's switching stops there; later switches and its removal never happen");
}
// "Use" counts here while any body is inside, so the player need not be the one in the volume.
// ObjTrigger goes off first, and an unset reference further down leaves it off with only part of
// the others on.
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

  d.Needs({"ObjTrigger", "ObjTrigger1", "ObjTrigger2"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// Repeats in each held step and leaves the trigger in place, so these three states are forced
// again whenever the player holds "Use" inside.
void NewTriggerFinal::Switch() {
  ObjTrigger->SetActive(false);
  ObjTrigger1->SetActive(true);
  ObjTrigger2->SetActive(true);
}

void NewTriggerKey1::Describe(Describer<NewTriggerKey1>& d) {
  d.Field("ObjTrigger", &NewTriggerKey1::ObjTrigger)
      .Field("ObjTrigger1", &NewTriggerKey1::ObjTrigger1);

  d.Needs({"ObjTrigger", "ObjTrigger1"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// Reads no tag: any body inside is enough while "Use" is held.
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

  d.Needs({"ObjTrigger1", "ObjTrigger2", "ObjTrigger3", "ObjTrigger4"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// All four come on together at the first held step. waitTime is an int here, so the wait before
// removal can only be whole seconds.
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

  d.Needs({"PhotoTrigger", "EndTrigger", "TextObj"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// TextObj is switched on here and off again by BeforeDestroy(), which WaitForSec() calls after the
// wait and just before the removal. PhotoTrigger and EndTrigger keep the states set here.
void NewTriggerPhotoEnd::Switch() {
  PhotoTrigger->SetActive(false);
  EndTrigger->SetActive(true);
  TextObj->SetActive(true);
}

void NewTriggerSoldier::Describe(Describer<NewTriggerSoldier>& d) {
  d.Field("ObjTrigger", &NewTriggerSoldier::ObjTrigger)
      .Field("waitTime", &NewTriggerSoldier::waitTime);

  d.Needs({"ObjTrigger"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// An unset ObjTrigger stops Fire() before it starts the wait, so the trigger then stays.
void NewTriggerSoldier::Switch() { ObjTrigger->SetActive(true); }

void New2TriggerSoldier::Describe(Describer<New2TriggerSoldier>& d) {
  d.Field("ObjTrigger", &New2TriggerSoldier::ObjTrigger)
      .Field("ObjTrigger2", &New2TriggerSoldier::ObjTrigger2)
      .Field("ObjTrigger3", &New2TriggerSoldier::ObjTrigger3);

  d.Needs({"ObjTrigger", "ObjTrigger2", "ObjTrigger3"},
          "the trigger's switching stops there; later switches and its removal never happen");
}
// Any body's entry is enough, and the trigger is then removed without a wait, so this is a single
// switch for the level and not one for each body.
void New2TriggerSoldier::Switch() {
  ObjTrigger->SetActive(false);
  ObjTrigger2->SetActive(true);
  ObjTrigger3->SetActive(true);
}

}  // namespace fp::triggers
