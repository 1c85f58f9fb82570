#pragma once
// The level buttons of the level-select screens, one class per track, and the
// always-open free-explore button. A level button decides once, at start, whether it
// is open, from the mirror of its track's ButtonSettings class; a locked button is not
// interactable and its lock picture shows over it. The button is the Button component
// on the behaviour's own object; the scene binds its click to the select operation
// with the level's scene name as argument.
#include <string>

#include "platform/platform.h"

namespace fp::progression {

class LevelManagerUnlocked : public Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelManagerUnlocked";
  static void Describe(Describer<LevelManagerUnlocked>& d);

  int Level = 0;         ///< level number on track 1
  Ref<fp::Image> Image;  ///< lock picture, shown while locked

  void OnStart() override;
  void LevelSelect(std::string _level);

 private:
  void Levelunlocked();
  void Levellocked();
};

class LevelManagerUnlocked1 : public Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelManagerUnlocked1";
  static void Describe(Describer<LevelManagerUnlocked1>& d);

  int LevelNew = 0;  ///< level number on track 2
  Ref<fp::Image> Image1;

  /// Key P pressed in the frame this starts deletes every stored setting; the
  /// mirrors, and so this very start, keep the old progress for the rest of the run.
  void OnStart() override;
  void LevelSelect1(std::string _level1);

 private:
  void Levelunlocked1();
  void Levellocked1();
};

class LevelManagerUnlocked2 : public Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelManagerUnlocked2";
  static void Describe(Describer<LevelManagerUnlocked2>& d);

  int LevelNew2 = 0;  ///< level number on track 3
  Ref<fp::Image> Image2;

  void OnStart() override;
  void LevelSelect2(std::string _level2);

 private:
  void Levelunlocked2();
  void Levellocked2();
};

/// The free-explore map: open from the start, no lock picture.
class LoadDunmoMapExplore : public Behaviour {
 public:
  static constexpr const char* kTypeName = "LoadDunmoMapExplore";
  static void Describe(Describer<LoadDunmoMapExplore>& d);

  void OnStart() override;
  void LevelSelect(std::string _level);

 private:
  void Levelunlocked();
};

}  // namespace fp::progression
