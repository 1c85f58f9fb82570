/*
 * Ends a level in two stages: a hook sets the animator's "FadeOut" trigger, and the clip's end
 * event later calls OnFadeComplete, which requests the next scene. Three exits also raise track 1
 * between those stages, through the shared FadeAndRelease; their classes here add only the
 * condition that starts it.
 */
#include "progression/level_exits.h"

namespace fp::progression {

void EndUnlockLevel::Describe(Describer<EndUnlockLevel>& d) {
  // The shared fields and operations come from DescribeBase, which registers this class's own
  // static as the counter.
  d.Inherit<UnlockingExit>();

  d.Needs({"animator"},
          "the exit never fades out: the next level never loads and track 1 is not raised")
      .SceneName("nextLevel", "OnFadeComplete")
      .LevelExit();
}
void EndUnlockLevel::OnTriggerStay(Collider& other) {
  // The button first: without it the body is not looked at.
  if (!Input::Held("Use")) return;
  if (!other.object().CompareTag("Player")) return;
  // Repeats on each physics step while the button is held, setting the trigger and raising the
  // track again.
  FadeAndRelease();
}

void EnterUnlockLevel::Describe(Describer<EnterUnlockLevel>& d) {
  d.Inherit<UnlockingExit>();

  d.Needs({"animator"},
          "the exit never fades out: the next level never loads and track 1 is not raised")
      .SceneName("nextLevel", "OnFadeComplete")
      .LevelExit();
}
void EnterUnlockLevel::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  FadeAndRelease();
}

void EndAutoUnlockLevel::Describe(Describer<EndAutoUnlockLevel>& d) {
  d.Inherit<UnlockingExit>();

  d.Needs({"animator"},
          "the exit never fades out: the next level never loads and track 1 is not raised")
      .SceneName("nextLevel", "OnFadeComplete")
      .LevelExit();
}
// Being active is the whole condition, so keep the object inactive until the level should end.
void EndAutoUnlockLevel::OnFrame() { FadeAndRelease(); }

void EndUnlockLevelNew::Describe(Describer<EndUnlockLevelNew>& d) {
  d.Field("nextLevel", &EndUnlockLevelNew::nextLevel)
      .Field("animator", &EndUnlockLevelNew::animator)
      .Op("FadeToLevel", &EndUnlockLevelNew::FadeToLevel)
      .Op("OnFadeComplete", &EndUnlockLevelNew::OnFadeComplete);

  d.Needs({"animator"}, "the exit never fades out, so the next level never loads")
      .SceneName("nextLevel", "OnFadeComplete")
      .LevelExit();
}
void EndUnlockLevelNew::OnTriggerEnter(Collider& /*other*/) { FadeToLevel(); }
// Only starts the fade; the load depends on the clip's end event.
void EndUnlockLevelNew::FadeToLevel() { animator->SetTrigger("FadeOut"); }
void EndUnlockLevelNew::OnFadeComplete() { Scenes::Load(nextLevel); }

void CallToEndTrigger::Describe(Describer<CallToEndTrigger>& d) {
  d.Field("ObjTrigger", &CallToEndTrigger::ObjTrigger);

  d.Needs({"ObjTrigger"}, "entering it switches nothing on");
}
void CallToEndTrigger::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  // Entering again changes nothing, as this class never switches the object off.
  ObjTrigger->SetActive(true);
}

}  // namespace fp::progression
