/*
 * Runs the end of an objective in two stages. Fire() changes the texts and the sound at once and
 * starts a wait, and WaitForSec() then swaps door and switch and removes the trigger. Both work on
 * the same object references, so an unset one ends its stage at that line.
 */
#include "triggers/end_objective_trigger.h"

namespace fp::triggers {

void EndObjectiveTrigger::Describe(Describer<EndObjectiveTrigger>& d) {
  d.Field("textObject", &EndObjectiveTrigger::textObject)
      .Field("textObject1", &EndObjectiveTrigger::textObject1)
      .Field("waitTime", &EndObjectiveTrigger::waitTime)
      .Field("DoorLocked", &EndObjectiveTrigger::DoorLocked)
      .Field("DoorUnlocked", &EndObjectiveTrigger::DoorUnlocked)
      .Field("SwitchOff", &EndObjectiveTrigger::SwitchOff)
      .Field("SwitchOn", &EndObjectiveTrigger::SwitchOn)
      .Field("SoundObj", &EndObjectiveTrigger::SoundObj);

  d.Needs({"textObject", "textObject1", "SoundObj"},
          "firing stops there: the door and the switch are never swapped")
      .Needs({"DoorLocked", "DoorUnlocked", "SwitchOff", "SwitchOn"},
             "the swap stops there and the trigger stays");
}

void EndObjectiveTrigger::OnStart() { textObject->SetActive(false); }

void EndObjectiveTrigger::Fire() {
  textObject->SetActive(true);
  textObject1->SetActive(false);
  SoundObj->SetActive(true);
  // Started directly, one per held step: the first to end swaps and removes the
  // trigger, which ends the rest.
  StartSequence(WaitForSec());
}

Sequence EndObjectiveTrigger::WaitForSec() {
  co_await WaitSeconds(waitTime);
  // With waitTime 3, held steps at 0 s and 1 s start waits due at 3 s and 4 s; the swap comes at 3
  // s.
  textObject->SetActive(false);
  DoorLocked->SetActive(false);
  DoorUnlocked->SetActive(true);
  SwitchOff->SetActive(false);
  SwitchOn->SetActive(true);
  // Stays last: removing the trigger ends its other waits, so the swap must be complete by then.
  Destroy(object());
}

}  // namespace fp::triggers
