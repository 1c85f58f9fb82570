// The pause menu: its wake, the Escape and Tab toggle, and the way to the title.
#include "menus/pause_menu.h"

#include <gtest/gtest.h>

#include "kit/player.h"
#include "tests/menus/menu_scenes.h"

namespace fp::test {
namespace {

using menus::PauseMenu;

std::vector<float> TimeScalesSet(Stage& s) {
  std::vector<float> out;
  for (const auto& e : s.Events("time-scale")) out.push_back(e.value.get<float>());
  return out;
}

/// Paused: panel shown, level sound off, time frozen; running: the opposite.
void ExpectPaused(Stage& s, bool paused) {
  EXPECT_EQ(s.Get<PauseMenu>("pause").isPaused, paused);
  EXPECT_EQ(s.Active("pausePanel"), paused);
  EXPECT_EQ(s.Active("levelSound"), !paused);
  EXPECT_FLOAT_EQ(Time::Scale(), paused ? 0.0f : 1.0f);
}

TEST(PauseMenu, EachKeyTogglesAndBothInOneFrameChangeNothing) {
  Stage s({LevelScene()});
  s.Frames(1);
  for (Key key : {Key::Escape, Key::Tab, Key::Tab, Key::Escape}) {
    const bool wasPaused = s.Get<PauseMenu>("pause").isPaused;
    s.Press(key);
    s.Frames(1);
    ExpectPaused(s, !wasPaused);
  }

  // Both keys in one frame, from either state: two toggles, back where it was.
  for (bool pausedBefore : {false, true}) {
    if (pausedBefore) s.Get<PauseMenu>("pause").PauseGame();
    s.engine().trace().Clear();
    s.Press(Key::Escape);
    s.Press(Key::Tab);
    s.Frames(1);
    ExpectPaused(s, pausedBefore);
    const std::vector<float> twice =
        pausedBefore ? std::vector<float>{1, 0} : std::vector<float>{0, 1};
    EXPECT_EQ(TimeScalesSet(s), twice) << "it toggled twice, not never";
  }
}

TEST(PauseMenu, WakeRunsTheLevelWhateverTheTitleLeftAndKeepsTheStoredVolume) {
  Stage s({TitleScene(), LevelScene()});
  s.Frames(1);
  s.Get<Slider>("volumeSlider").SetValue(0.3f);
  ASSERT_FLOAT_EQ(Audio::ListenerVolume(), 0.3f);
  Time::SetScale(0);  // a frozen screen may leave the game like this
  s.engine().trace().Clear();
  Scenes::Load("level1");
  s.Frames(1);

  EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 1.0f);
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("MusicVolume"), 0.3f);
  EXPECT_EQ(s.engine().services().interstitialsRequested, 1);
  EXPECT_EQ(s.Log(), std::vector<std::string>{"ShowAdMobAds"});
  using engine::TraceKind;
  std::vector<TraceKind> order;
  for (const auto& e : s.Events())
    if (e.kind == TraceKind::ListenerVolume || e.kind == TraceKind::TimeScale ||
        e.kind == TraceKind::Ads || e.kind == TraceKind::Log)
      order.push_back(e.kind);
  EXPECT_EQ(order, (std::vector<TraceKind>{TraceKind::ListenerVolume, TraceKind::TimeScale,
                                           TraceKind::Ads, TraceKind::Log}));
}

TEST(PauseMenu, MainMenuArrivesAtTheTitleFrozenUntilTheTitleWakes) {
  Stage s({TitleScene(), LevelScene()});
  s.Frames(1);
  Scenes::Load("level1");
  s.Frames(2);
  s.Get<PauseMenu>("pause").PauseGame();
  Audio::SetListenerVolume(0.2f);
  s.engine().trace().Clear();

  s.Get<PauseMenu>("pause").MainMenu();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f) << "going to the title leaves the time scale alone";
  EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 0.2f);
  s.Frames(1);
  ASSERT_EQ(Scenes::ActiveName(), "level0");
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_FLOAT_EQ(Audio::ListenerVolume(), 1.0f);
  // The scale stayed 0 until the title's wake: the only change comes after the load.
  auto events = s.Events();
  auto loaded = std::find_if(events.begin(), events.end(),
                             [](auto& e) { return e.kind == engine::TraceKind::Scene; });
  auto scaled = std::find_if(events.begin(), events.end(),
                             [](auto& e) { return e.kind == engine::TraceKind::TimeScale; });
  ASSERT_NE(scaled, events.end());
  EXPECT_LT(loaded, scaled);
  EXPECT_EQ(s.engine().services().adsInitialised, 2) << "initialised again on each return";
}

TEST(PauseMenu, BehindTheRestartPanelResumingLeavesTheLevelFrozen) {
  // The level with its main camera naming the player, as the kit finds it.
  nlohmann::json level = LevelScene();
  level["objects"].push_back(
      Obj("eye", nlohmann::json::array({{{"type", "Camera"}, {"main", true}},
                                        {{"type", "PlayerCamera"}, {"player", "player"}}})));
  Stage s({level});
  s.Seconds(3);
  s.Get<kit::Player>("player").Kill();
  ASSERT_TRUE(s.Active("restartPanel"));
  ASSERT_FLOAT_EQ(Time::Scale(), 0.0f);
  for (int press = 0; press < 4; ++press) {  // Escape twice, and twice more
    s.Press(Key::Escape);
    s.Frames(1);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f) << "after press " << press + 1;
  }
  EXPECT_FALSE(s.Active("pausePanel")) << "the pause panel itself opens and closes";
  EXPECT_TRUE(s.Active("levelSound"));
  s.Get<PauseMenu>("pause").ResumeGame();  // the panel's own button
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_TRUE(s.Active("restartPanel"));
  s.Get<kit::Player>("player").Restart();  // the restart is the way on
  s.Frames(1);
  EXPECT_EQ(s.Count("scene"), 2) << "the level reloaded";
}

}  // namespace
}  // namespace fp::test
