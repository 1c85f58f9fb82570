/*
 * Holds the game frozen while an end panel is up, and leaves it through a requested scene load. A
 * level-complete screen loads its track into a static mirror on wake, then freezes, silences and
 * raises the track in each frame hook. Track 1 and the failed screen mute through the global
 * listener volume, which their buttons may have to put back; tracks 2 and 3 switch off a sound
 * object instead. Time scale is global too, so what a button does before its load decides how the
 * next scene begins.
 */
#include "progression/end_screens.h"

#include <utility>

namespace fp::progression {

namespace {
// Undoes both global changes. A scene load replaces objects, not these values, so callers run this
// before they leave.
void Resume() {
  Time::SetScale(1.0f);
  Audio::SetListenerVolume(1.0f);
}
// Tracks 2 and 3 leave the sound to the level's own sound object.
void FreezeAndSilence(ObjectRef& levelSound) {
  // The freeze comes first, so it holds even when the next line stops on a missing sound object.
  Time::SetScale(0.0f);
  // The listener volume is untouched here, so the buttons of tracks 2 and 3 have no volume to
  // restore.
  levelSound->SetActive(false);
}
}  // namespace

void LevelEndNextMM::Describe(Describer<LevelEndNextMM>& d) {
  d.Field("releasedLevel", &LevelEndNextMM::releasedLevel)
      .Field("nextLevel", &LevelEndNextMM::nextLevel)
      .Counter("releasedLevelStatic", &LevelEndNextMM::releasedLevelStatic, kTrack1First)
      .Op("NextMission", &LevelEndNextMM::NextMission)
      .Op("StartNewLevel", &LevelEndNextMM::StartNewLevel)
      .Op("mainMenu", &LevelEndNextMM::mainMenu)
      .Op("ButtonMenu", &LevelEndNextMM::ButtonMenu);

  d.SceneName("nextLevel", "StartNewLevel");
}
void LevelEndNextMM::OnWake() { LoadTrack(kTrack1Key, releasedLevelStatic); }
void LevelEndNextMM::OnFrame() {
  // Set again each frame, so a change of scale made elsewhere lasts at most until this hook next
  // runs.
  Time::SetScale(0.0f);
  Audio::SetListenerVolume(0.0f);
  NextMission();
}
void LevelEndNextMM::NextMission() { RaiseTrack(kTrack1Key, releasedLevelStatic, releasedLevel); }
void LevelEndNextMM::StartNewLevel() {
  // Without this the next level would start with the volume still at 0. The time scale is left at
  // 0.
  Audio::SetListenerVolume(1.0f);
  Scenes::Load(nextLevel);
}
void LevelEndNextMM::mainMenu() {
  Resume();
  Scenes::Load("level0");
}
// Goes to a different scene from mainMenu and, unlike it, does not call Resume.
void LevelEndNextMM::ButtonMenu() { Scenes::Load("MenuLevel"); }

void LevelEndNextMM1::Describe(Describer<LevelEndNextMM1>& d) {
  d.Field("LevelSound", &LevelEndNextMM1::LevelSound)
      .Field("releasedLevel1", &LevelEndNextMM1::releasedLevel1)
      .Field("nextLevel1", &LevelEndNextMM1::nextLevel1)
      .Counter("releasedLevelStatic1", &LevelEndNextMM1::releasedLevelStatic1, kTrack2First)
      .Op("NextMission1", &LevelEndNextMM1::NextMission1)
      .Op("StartNewLevel1", &LevelEndNextMM1::StartNewLevel1)
      .Op("mainMenu", &LevelEndNextMM1::mainMenu)
      .Op("ButtonMenu1", &LevelEndNextMM1::ButtonMenu1);

  // OnFrame touches LevelSound before it calls NextMission1, hence the stated consequence.
  d.Needs({"LevelSound"}, "the screen never raises track 2")
      .SceneName("nextLevel1", "StartNewLevel1");
}
void LevelEndNextMM1::OnWake() { LoadTrack(kTrack2Key, releasedLevelStatic1); }
void LevelEndNextMM1::OnFrame() {
  FreezeAndSilence(LevelSound);
  NextMission1();
}
void LevelEndNextMM1::NextMission1() {
  RaiseTrack(kTrack2Key, releasedLevelStatic1, releasedLevel1);
}
void LevelEndNextMM1::StartNewLevel1() { Scenes::Load(nextLevel1); }
void LevelEndNextMM1::mainMenu() { Scenes::Load("level0"); }
// Same target as mainMenu on this track; on track 1 the two operations lead to different scenes.
void LevelEndNextMM1::ButtonMenu1() { Scenes::Load("level0"); }

void LevelEndNextMM2::Describe(Describer<LevelEndNextMM2>& d) {
  d.Field("LevelSound", &LevelEndNextMM2::LevelSound)
      .Field("releasedLevel2", &LevelEndNextMM2::releasedLevel2)
      .Field("nextLevel2", &LevelEndNextMM2::nextLevel2)
      .Counter("releasedLevelStatic2", &LevelEndNextMM2::releasedLevelStatic2, kTrack3First)
      .Op("NextMission2", &LevelEndNextMM2::NextMission2)
      .Op("StartNewLevel2", &LevelEndNextMM2::StartNewLevel2)
      .Op("mainMenu", &LevelEndNextMM2::mainMenu)
      .Op("ButtonMenu2", &LevelEndNextMM2::ButtonMenu2);

  d.Needs({"LevelSound"}, "the screen never raises track 3")
      .SceneName("nextLevel2", "StartNewLevel2");
}
void LevelEndNextMM2::OnWake() { LoadTrack(kTrack3Key, releasedLevelStatic2); }
void LevelEndNextMM2::OnFrame() {
  // Must stay ahead of the raise if the consequence given in Describe is to remain true.
  FreezeAndSilence(LevelSound);
  NextMission2();
}
void LevelEndNextMM2::NextMission2() {
  RaiseTrack(kTrack3Key, releasedLevelStatic2, releasedLevel2);
}
void LevelEndNextMM2::StartNewLevel2() { Scenes::Load(nextLevel2); }
void LevelEndNextMM2::mainMenu() { Scenes::Load("level0"); }
void LevelEndNextMM2::ButtonMenu2() { Scenes::Load("level0"); }

void MissionFailedNew::Describe(Describer<MissionFailedNew>& d) {
  d.Op("replayLevel", &MissionFailedNew::replayLevel).Op("mainMenu", &MissionFailedNew::mainMenu);
}
void MissionFailedNew::OnFrame() {
  Time::SetScale(0.0f);
  Audio::SetListenerVolume(0.0f);
  // The panel's buttons need a free, visible pointer, so both cursor settings are renewed each
  // frame along with the freeze.
  Input::SetCursorLocked(false);
  Input::SetCursorVisible(true);
}
void MissionFailedNew::replayLevel() {
  Resume();
  // Using the index of the running scene means the screen needs no scene name field and works in
  // whichever level holds it.
  Scenes::Load(Scenes::ActiveIndex());
}
void MissionFailedNew::mainMenu() {
  Resume();
  Scenes::Load("level0");
}

}  // namespace fp::progression
