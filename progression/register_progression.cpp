/*
 * Adds the component classes for level-select buttons, slides, level exits and end screens to the
 * caller's registry, one Add for each class and with no state kept here.
 */
#include "progression/register_progression.h"

#include "progression/button_settings.h"
#include "progression/end_screens.h"
#include "progression/level_buttons.h"
#include "progression/level_exits.h"
#include "progression/slide_buttons.h"

namespace fp::progression {

void RegisterProgression(Registry& r) {
  r.Add<ButtonSettings>();
  r.Add<ButtonSettings1>();
  r.Add<ButtonSettings2>();
  r.Add<LevelManagerUnlocked>();
  r.Add<LevelManagerUnlocked1>();
  r.Add<LevelManagerUnlocked2>();
  r.Add<LoadDunmoMapExplore>();
  // The three slide_buttons.h classes each bring a static kTypeName and a static Describe.
  r.Add<SlideButton>();
  r.Add<NextSlideButton>();
  r.Add<BackButton>();
  r.Add<EndUnlockLevel>();
  r.Add<EnterUnlockLevel>();
  r.Add<EndAutoUnlockLevel>();
  r.Add<EndUnlockLevelNew>();
  r.Add<CallToEndTrigger>();
  r.Add<LevelEndNextMM>();
  r.Add<LevelEndNextMM1>();
  r.Add<LevelEndNextMM2>();
  r.Add<MissionFailedNew>();
}

}  // namespace fp::progression
