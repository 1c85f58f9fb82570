/*
 * Opens or locks each level-select button once at start, then loads the scene whose name the click
 * passes in. The decision flows from the track's static mirror in a ButtonSettings class, through
 * IsReleased, to ShowOpen, which sets the button and its lock picture. The mirrors are filled on
 * wake, so the test belongs in OnStart and not earlier. The free-explore button skips the test and
 * is simply switched on.
 */
#include "progression/level_buttons.h"

#include "progression/button_settings.h"
#include "progression/progress_track.h"

namespace fp::progression {

namespace {
// Button first, then the lock picture: a missing picture leaves the button right.
void ShowOpen(const Behaviour& self, Ref<fp::Image>& lockImage, bool open) {
  // The button is looked up on the behaviour's own object. Without one, the lock picture is not
  // changed either.
  Ref<Button> button = self.GetComponent<Button>();
  button->SetInteractable(open);
  // The picture is the inverse of the button: open = true makes the button interactable and hides
  // the lock, open = false does the reverse.
  lockImage->SetEnabled(!open);
}
}  // namespace

void LevelManagerUnlocked::Describe(Describer<LevelManagerUnlocked>& d) {
  // Describe is a member, so it can register the two private methods as messages, which makes them
  // reachable by name.
  d.Field("Level", &LevelManagerUnlocked::Level)
      .Field("Image", &LevelManagerUnlocked::Image)
      .Op("LevelSelect", &LevelManagerUnlocked::LevelSelect)
      .Message("Levelunlocked", &LevelManagerUnlocked::Levelunlocked)
      .Message("Levellocked", &LevelManagerUnlocked::Levellocked);

  d.Needs({"Image"}, "the lock image is never shown or hidden")
      .NeedsComponent("Button", "the level button never locks or unlocks")
      .SceneNameArgument("LevelSelect");
}
void LevelManagerUnlocked::OnStart() {
  // Reads the mirror, not the stored setting. Progress stored through another class's mirror shows
  // here only after a ButtonSettings object has loaded it on wake.
  if (IsReleased(ButtonSettings::releasedLevelStatic, Level))
    Levelunlocked();
  else
    Levellocked();
}
void LevelManagerUnlocked::Levelunlocked() { ShowOpen(*this, Image, true); }
void LevelManagerUnlocked::Levellocked() { ShowOpen(*this, Image, false); }
// Nothing here tests the level again: the lock works because Button::Click runs its list only
// while the button is interactable.
void LevelManagerUnlocked::LevelSelect(std::string _level) { Scenes::Load(_level); }

void LevelManagerUnlocked1::Describe(Describer<LevelManagerUnlocked1>& d) {
  d.Field("LevelNew", &LevelManagerUnlocked1::LevelNew)
      .Field("Image1", &LevelManagerUnlocked1::Image1)
      .Op("LevelSelect1", &LevelManagerUnlocked1::LevelSelect1)
      .Message("Levelunlocked1", &LevelManagerUnlocked1::Levelunlocked1)
      .Message("Levellocked1", &LevelManagerUnlocked1::Levellocked1);

  d.Needs({"Image1"}, "the lock image is never shown or hidden")
      .NeedsComponent("Button", "the level button never locks or unlocks")
      .SceneNameArgument("LevelSelect1");
}
void LevelManagerUnlocked1::OnStart() {
  // This clears the keys of all three tracks and every other stored setting, not just track 2. It
  // is checked only at start, so pressing P later does nothing here.
  if (Input::KeyPressed(Key::P)) Settings::DeleteAll();
  // The mirror must come from the class of the same track, since level numbers are compared within
  // one track.
  if (IsReleased(ButtonSettings1::releasedLevelStatic1, LevelNew))
    Levelunlocked1();
  else
    Levellocked1();
}
void LevelManagerUnlocked1::Levelunlocked1() { ShowOpen(*this, Image1, true); }
void LevelManagerUnlocked1::Levellocked1() { ShowOpen(*this, Image1, false); }
void LevelManagerUnlocked1::LevelSelect1(std::string _level1) { Scenes::Load(_level1); }

void LevelManagerUnlocked2::Describe(Describer<LevelManagerUnlocked2>& d) {
  d.Field("LevelNew2", &LevelManagerUnlocked2::LevelNew2)
      .Field("Image2", &LevelManagerUnlocked2::Image2)
      .Op("LevelSelect2", &LevelManagerUnlocked2::LevelSelect2)
      .Message("Levelunlocked2", &LevelManagerUnlocked2::Levelunlocked2)
      .Message("Levellocked2", &LevelManagerUnlocked2::Levellocked2);

  d.Needs({"Image2"}, "the lock image is never shown or hidden")
      .NeedsComponent("Button", "the level button never locks or unlocks")
      .SceneNameArgument("LevelSelect2");
}
void LevelManagerUnlocked2::OnStart() {
  // Track 3 has no reset key; otherwise the steps are those of track 2.
  if (IsReleased(ButtonSettings2::releasedLevelStatic2, LevelNew2))
    Levelunlocked2();
  else
    Levellocked2();
}
void LevelManagerUnlocked2::Levelunlocked2() { ShowOpen(*this, Image2, true); }
void LevelManagerUnlocked2::Levellocked2() { ShowOpen(*this, Image2, false); }
void LevelManagerUnlocked2::LevelSelect2(std::string _level2) { Scenes::Load(_level2); }

void LoadDunmoMapExplore::Describe(Describer<LoadDunmoMapExplore>& d) {
  d.Op("LevelSelect", &LoadDunmoMapExplore::LevelSelect)
      .Message("Levelunlocked", &LoadDunmoMapExplore::Levelunlocked);

  d.NeedsComponent("Button", "there is no button to click").SceneNameArgument("LevelSelect");
}
// Reads no mirror, so this button works in a scene without any ButtonSettings object.
void LoadDunmoMapExplore::OnStart() { Levelunlocked(); }
// Overrides a button that the scene set as not interactable.
void LoadDunmoMapExplore::Levelunlocked() { GetComponent<Button>()->SetInteractable(true); }
void LoadDunmoMapExplore::LevelSelect(std::string _level) { Scenes::Load(_level); }

}  // namespace fp::progression
