#pragma once
// The other buttons of the level-select screens: the level-intro slide that leads
// into a level, the page switch, and the back button.
#include <string>

#include "platform/platform.h"

namespace fp::progression {

class SlideButton : public Behaviour {
 public:
  static constexpr const char* kTypeName = "SlideButton";
  static void Describe(Describer<SlideButton>& d);

  std::string nextLevel;  ///< the level this slide introduces
  ObjectRef slideImage;
  ObjectRef loadingImage;  ///< shown from the click until the scene changes

  /// Only notes in the log where an advertisement could go; it requests none.
  void OnWake() override;
  void ButtonNextLevel();
  void ButtonMenu();
};

class NextSlideButton : public Behaviour {
 public:
  static constexpr const char* kTypeName = "NextSlideButton";
  static void Describe(Describer<NextSlideButton>& d);

  ObjectRef slideImage;
  ObjectRef slide2Image;
  ObjectRef nextSlideLevel;
  ObjectRef oldSlideLevel;

  /// Turns the page: hides `slideImage` and `oldSlideLevel`, shows the other two.
  void ButtonNextSlide();
};

class BackButton : public Behaviour {
 public:
  static constexpr const char* kTypeName = "BackButton";
  static void Describe(Describer<BackButton>& d);

  std::string nextLevel;  ///< the scene to go back to

  void BackButtonMenu();
};

}  // namespace fp::progression
