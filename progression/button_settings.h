#pragma once
// The next-level and main-menu buttons of a level's end panel, one class per track.
// Each class keeps the mirror that the level-select buttons of its track read, so a
// level-select scene shows stored progress only if it holds one of these for the
// track (all objects of a scene wake before any starts).
#include <string>

#include "platform/platform.h"
#include "progression/progress_track.h"

namespace fp::progression {

class ButtonSettings : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ButtonSettings";
  static void Describe(Describer<ButtonSettings>& d);
  static inline int releasedLevelStatic = kTrack1First;  ///< mirror of "Level"

  int releasedLevel = 0;  ///< level number of track 1 released by moving on
  std::string nextLevel;  ///< scene the next-level button loads

  void OnWake() override;
  /// Loads `nextLevel`, then releases track 1 up to `releasedLevel`.
  void ButtonNextLevel();
  void ButtonMenu();
};

class ButtonSettings1 : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ButtonSettings1";
  static void Describe(Describer<ButtonSettings1>& d);
  static inline int releasedLevelStatic1 = kTrack2First;  ///< mirror of "LevelNew"

  int releasedLevel1 = 0;
  std::string nextLevel1;

  void OnWake() override;
  void ButtonNextLevel1();
  void ButtonMenu1();
};

class ButtonSettings2 : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ButtonSettings2";
  static void Describe(Describer<ButtonSettings2>& d);
  static inline int releasedLevelStatic2 = kTrack3First;  ///< mirror of "LevelNew2"

  int releasedLevel2 = 0;
  std::string nextLevel2;

  void OnWake() override;
  void ButtonNextLevel2();
  void ButtonMenu2();
};

}  // namespace fp::progression
