/*
 * Adds the folder's component classes to the registry it is handed, one call for each class, and
 * keeps no state of its own. The includes above supply the complete types that the Add template is
 * given.
 */
#include "triggers/register_triggers.h"

#include "triggers/corroutine_examples.h"
#include "triggers/edge_climb_trigger_activate.h"
#include "triggers/end_objective_trigger.h"
#include "triggers/jump_trigger.h"
#include "triggers/new_triggers.h"
#include "triggers/play_anim.h"
#include "triggers/set_active_on_awake.h"
#include "triggers/set_active_on_trigger_enter.h"
#include "triggers/set_parent_on_trigger_enter.h"
#include "triggers/text_triggers.h"
#include "triggers/toggle_floor_lights.h"
#include "triggers/trigger_box2.h"

namespace fp::triggers {

// Deriving from a trigger base registers nothing by itself: a new class needs its header above and
// its own Add() here.
void RegisterTriggers(Registry& r) {
  r.Add<TriggerBox2>();

  r.Add<TextTriggerNew1>();
  r.Add<TextTriggerNew2>();
  r.Add<TextTriggerNew3>();
  r.Add<TextTriggerNew3TimeText>();
  r.Add<TextTriggerNew3a>();
  r.Add<NoTimeTextTrigger>();
  r.Add<NewMFTextTrigger>();
  r.Add<EndObjectiveTrigger>();

  // SwitchingTrigger and FiringTrigger are templates over the derived class, so only the concrete
  // triggers are added.
  r.Add<NewTrigger>();
  r.Add<NewTrigger2>();
  r.Add<NewTrigger2a>();
  r.Add<NewTrigger3>();
  r.Add<NewTriggerCivilian>();
  r.Add<NewTriggerExp>();
  r.Add<NewTriggerFinal>();
  r.Add<NewTriggerKey1>();
  r.Add<NewTriggerPhoto>();
  r.Add<NewTriggerPhotoEnd>();
  r.Add<NewTriggerSoldier>();
  r.Add<New2TriggerSoldier>();
  r.Add<setActiveOnAwake>();
  r.Add<setActiveOnTriggerEnter>();
  r.Add<setParentOnTriggerEnter>();
  r.Add<toggleFloorLights>();
  r.Add<EdgeClimbTriggerActivate>();

  // JumpTrigger answers to a volume; the two after it are plain Behaviours that need none.
  r.Add<JumpTrigger>();
  r.Add<CorroutineExamples>();
  r.Add<PlayAnim>();
}

}  // namespace fp::triggers
