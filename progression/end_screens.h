#pragma once
// The level-complete screens (one class per track) and the mission-failed screen:
// panels the level keeps inactive until it is won or lost. Once shown, a screen
// freezes the game every frame (the per-frame hook runs also at time scale 0); a
// level-complete screen also stores its track every frame. Its buttons leave by a
// scene load, and the time scale and listener volume stay as the screen and the
// button left them until the next scene's title or pause menu wakes.

#include <string>

#include "platform/platform.h"
#include "progression/progress_track.h"

namespace fp::progression {

/// Track 1: silences the level through the global listener volume.
class LevelEndNextMM : public Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelEndNextMM";
  static void Describe(Describer<LevelEndNextMM>& d);
  static inline int releasedLevelStatic = kTrack1First;  ///< mirror of "Level"

  int releasedLevel = 0;  ///< level number on track 1 that winning here releases
  std::string nextLevel;  ///< scene of the next-level button

  void OnWake() override;
  void OnFrame() override;
  void NextMission();
  /// Restores the sound only: the next level runs once its pause menu wakes.
  void StartNewLevel();
  void mainMenu();
  void ButtonMenu();
};

/// Track 2: silences the level by switching its sound object off.
class LevelEndNextMM1 : public Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelEndNextMM1";
  static void Describe(Describer<LevelEndNextMM1>& d);
  static inline int releasedLevelStatic1 = kTrack2First;  ///< mirror of "LevelNew"

  ObjectRef LevelSound;  ///< plays the level's sound; off while the screen shows
  int releasedLevel1 = 0;
  std::string nextLevel1;

  void OnWake() override;
  /// A missing LevelSound stops this after the freeze, before the track is stored.
  void OnFrame() override;
  void NextMission1();
  void StartNewLevel1();
  void mainMenu();
  void ButtonMenu1();
};

/// Track 3: as track 2.
class LevelEndNextMM2 : public Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelEndNextMM2";
  static void Describe(Describer<LevelEndNextMM2>& d);
  static inline int releasedLevelStatic2 = kTrack3First;  ///< mirror of "LevelNew2"

  ObjectRef LevelSound;
  int releasedLevel2 = 0;
  std::string nextLevel2;

  void OnWake() override;
  void OnFrame() override;
  void NextMission2();
  void StartNewLevel2();
  void mainMenu();
  void ButtonMenu2();
};

/// Freezes and mutes the game and frees the cursor every frame; stores nothing.
class MissionFailedNew : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MissionFailedNew";
  static void Describe(Describer<MissionFailedNew>& d);

  void OnFrame() override;
  /// Restarts this level by its build index, running and audible again.
  void replayLevel();
  void mainMenu();
};

}  // namespace fp::progression
