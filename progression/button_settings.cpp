/*
 * Loads the next scene or "level0" from a level's end panel and, on the way to the next level,
 * raises the progress of one track. The three classes follow the same path and differ only in
 * their track key, static mirror and fields. Each fills its mirror on wake, before the level
 * buttons read it at start.
 */
#include "progression/button_settings.h"

namespace fp::progression {

namespace {
// The load request comes first; the scene changes only after this frame, so the
// raise still happens.
void MoveOn(const std::string& nextScene, std::string_view key, int& mirror, int level) {
  Scenes::Load(nextScene);
  // The mirror goes in by reference, so the raise works on the calling class's own static, which
  // outlives the scene change.
  RaiseTrack(key, mirror, level);
}
}  // namespace

void ButtonSettings::Describe(Describer<ButtonSettings>& d) {
  // The counter's first value matches the static's initialiser in the header; change both
  // together.
  d.Field("releasedLevel", &ButtonSettings::releasedLevel)
      .Field("nextLevel", &ButtonSettings::nextLevel)
      .Counter("releasedLevelStatic", &ButtonSettings::releasedLevelStatic, kTrack1First)
      .Op("ButtonNextLevel", &ButtonSettings::ButtonNextLevel)
      .Op("ButtonMenu", &ButtonSettings::ButtonMenu);

  d.SceneName("nextLevel", "ButtonNextLevel");
}
void ButtonSettings::OnWake() { LoadTrack(kTrack1Key, releasedLevelStatic); }
void ButtonSettings::ButtonNextLevel() {
  // Load ignores a name that is not in the build, but the track is raised all the same.
  MoveOn(nextLevel, kTrack1Key, releasedLevelStatic, releasedLevel);
}
// Leaving this way raises nothing.
void ButtonSettings::ButtonMenu() { Scenes::Load("level0"); }

void ButtonSettings1::Describe(Describer<ButtonSettings1>& d) {
  d.Field("releasedLevel1", &ButtonSettings1::releasedLevel1)
      .Field("nextLevel1", &ButtonSettings1::nextLevel1)
      .Counter("releasedLevelStatic1", &ButtonSettings1::releasedLevelStatic1, kTrack2First)
      .Op("ButtonNextLevel1", &ButtonSettings1::ButtonNextLevel1)
      .Op("ButtonMenu1", &ButtonSettings1::ButtonMenu1);

  d.SceneName("nextLevel1", "ButtonNextLevel1");
}
void ButtonSettings1::OnWake() { LoadTrack(kTrack2Key, releasedLevelStatic1); }
void ButtonSettings1::ButtonNextLevel1() {
  // Key, mirror and level must belong to the same track. LevelEndNextMM1 has a separate mirror of
  // this key, so a raise made there reaches this one only through a later LoadTrack.
  MoveOn(nextLevel1, kTrack2Key, releasedLevelStatic1, releasedLevel1);
}
void ButtonSettings1::ButtonMenu1() { Scenes::Load("level0"); }

void ButtonSettings2::Describe(Describer<ButtonSettings2>& d) {
  d.Field("releasedLevel2", &ButtonSettings2::releasedLevel2)
      .Field("nextLevel2", &ButtonSettings2::nextLevel2)
      .Counter("releasedLevelStatic2", &ButtonSettings2::releasedLevelStatic2, kTrack3First)
      .Op("ButtonNextLevel2", &ButtonSettings2::ButtonNextLevel2)
      .Op("ButtonMenu2", &ButtonSettings2::ButtonMenu2);

  d.SceneName("nextLevel2", "ButtonNextLevel2");
}
void ButtonSettings2::OnWake() { LoadTrack(kTrack3Key, releasedLevelStatic2); }
void ButtonSettings2::ButtonNextLevel2() {
  MoveOn(nextLevel2, kTrack3Key, releasedLevelStatic2, releasedLevel2);
}
void ButtonSettings2::ButtonMenu2() { Scenes::Load("level0"); }

}  // namespace fp::progression
