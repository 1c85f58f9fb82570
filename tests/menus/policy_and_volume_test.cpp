// The consent prompt and the music-volume slider, both kept in the stored settings.
#include <gtest/gtest.h>

#include "tests/menus/menu_scenes.h"

namespace fp::test {
namespace {

constexpr const char* kPolicyPage = "https://policies.example.com/live/test-policy";

engine::BuildConfig WithPolicyPage() {
  engine::BuildConfig c;
  c.strings["privacyPolicyAddress"] = kPolicyPage;
  return c;
}
int DialogsShown(Stage& s) {
  int n = 0;
  // Only entries with the value true are openings; other dialog entries are passed over.
  for (const auto& e : s.Events("dialog"))
    if (e.value == true) ++n;
  return n;
}
/// Loads the title again and plays its first frame (where starts run).
void ReloadTitle(Stage& s) {
  Scenes::Load("level0");
  // The first frame carries out the load, and the second is the new title's own first frame, in
  // which the consent menu decides whether to show the dialog.
  s.Frames(2);
}

TEST(PolicyMenu, ShowsTheDialogUntilItIsClosedOnce) {
  Stage s({TitleScene()}, WithPolicyPage());
  s.Frames(1);
  // The services belong to the engine, not to the scene, so this reference stays good across the
  // reloads below.
  auto& services = s.engine().services();
  ASSERT_TRUE(services.dialogOpen);
  EXPECT_EQ(services.dialogTerms, kPolicyPage);
  EXPECT_EQ(services.dialogPrivacy, kPolicyPage);

  ReloadTitle(s);  // never closed: nothing stored, shown again
  EXPECT_EQ(DialogsShown(s), 2);
  EXPECT_FALSE(Settings::HasKey("policy"));
  EXPECT_FALSE(services.consent.has_value());

  CloseConsentDialog(s);
  EXPECT_EQ(services.consent, true);
  // The dialog was shown twice but closed once, and so acceptance is logged once.
  EXPECT_EQ(s.Log(), std::vector<std::string>{"Privacy Accepted"});
  EXPECT_EQ(Settings::GetInt("policy"), 1);

  ReloadTitle(s);
  EXPECT_EQ(DialogsShown(s), 2) << "hidden from now on";
  EXPECT_FALSE(services.dialogOpen);

  Settings::DeleteAll();  // the level select's P reset
  ReloadTitle(s);
  EXPECT_EQ(DialogsShown(s), 3);
}

TEST(PolicyMenu, OnlyAStoredOneCountsAsGivenAndIsPassedOnAtEveryStart) {
  for (int stored : {0, 2, -1, 1}) {
    Stage s({TitleScene()});
    // The value is stored after the stage is built and before its first frame, because the menu
    // reads it at its start. No policy page is configured here, and the dialog opens all the same.
    Settings::SetInt("policy", stored);
    s.Frames(1);
    EXPECT_EQ(s.engine().services().dialogOpen, stored != 1) << "stored " << stored;
    // A later start tells the advertisement service the consent given earlier.
    EXPECT_EQ(s.engine().services().consent,
              stored == 1 ? std::optional<bool>(true) : std::optional<bool>())
        << "stored " << stored;
  }
}

TEST(PolicyMenu, ClosingTheDialogAfterLeavingTheTitleStillRecordsConsent) {
  Stage s({TitleScene(), LevelScene()});
  s.Frames(1);
  Scenes::Load("level1");
  // The title is gone after this frame while its dialog is still open. The callback waits in the
  // services, so it has to record consent without relying on the title's objects.
  s.Frames(1);
  CloseConsentDialog(s);
  EXPECT_EQ(Settings::GetInt("policy"), 1);
  EXPECT_EQ(s.Log().back(), "Privacy Accepted");
}

TEST(SetVolume, ShowsTheStoredVolumeAndStoresEachMove) {
  Stage s({TitleScene(1.0f), LevelScene()});
  s.Frames(1);
  auto& slider = s.Get<Slider>("volumeSlider");
  // The scene was authored with 1.0, so 0.75 is the default that SetVolume shows when the settings
  // hold no volume.
  EXPECT_FLOAT_EQ(slider.value(), 0.75f) << "nothing stored yet";

  s.engine().trace().Clear();
  slider.SetValue(0.3f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("MusicVolume"), 0.3f);
  EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 0.3f);
  slider.SetValue(0.3f);
  EXPECT_EQ(s.Count("listener-volume"), 1) << "an unchanged value notifies nobody";

  Scenes::Load("level1");
  s.Frames(1);
  // The level's wake puts the listener back to 1 but leaves the stored volume alone, which is why
  // the slider shows 0.3 again once the title returns.
  EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 1.0f);
  ReloadTitle(s);
  EXPECT_FLOAT_EQ(s.Get<Slider>("volumeSlider").value(), 0.3f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("MusicVolume"), 0.3f);
}

TEST(SetVolume, AtStartOnlyAChangedSliderStoresAndApplies) {
  struct Case {
    float authored;
    bool stored;  // whether 0.75 is already stored
    bool applies;
  };
  // The slider is moved to 0.75 at start, and only a real change notifies SetVolume. From 1.0 or
  // 0.2 it changes, so 0.75 is stored and applied. Authored at 0.75 it does not move: nothing is
  // written, and the listener keeps the 1 it was given by the title, even when 0.75 was stored
  // before.
  for (Case c : {Case{1.0f, false, true}, Case{0.75f, false, false}, Case{0.75f, true, false},
                 Case{0.2f, true, true}}) {
    SCOPED_TRACE(testing::Message() << "slider " << c.authored << ", stored " << c.stored);
    Stage s({TitleScene(c.authored)});
    if (c.stored) Settings::SetFloat("MusicVolume", 0.75f);
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.Get<Slider>("volumeSlider").value(), 0.75f);
    EXPECT_EQ(Settings::HasKey("MusicVolume"), c.stored || c.applies);
    EXPECT_FLOAT_EQ(Audio::ListenerVolume(), c.applies ? 0.75f : 1.0f) << "1 from the title's wake";
  }
}

}  // namespace
}  // namespace fp::test
