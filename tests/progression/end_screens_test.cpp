// Level-complete and mission-failed screens: the freeze every frame, the track raise
// of the level-complete screens, and what time scale and listener volume each button
// leaves to the next scene.
#include <gtest/gtest.h>

#include "tests/progression/progression_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

/// A level "level" whose screen "screen" (class `cls` with `fields`) waits inactive,
/// with the level's sound object "music"; then the scenes its buttons lead to.
std::unique_ptr<Stage> ScreenLevel(const std::string& cls, json fields) {
  // The class name is added to the caller's fields here, so callers pass the fields alone. An
  // empty set must come as json::object().
  fields["type"] = cls;
  // The stage starts in the first scene of the list, so "level" is active from the start. The
  // three others are empty and exist so that a button's load request has somewhere to go.
  return std::make_unique<Stage>(std::initializer_list<json>{
      Scene("level", {Obj("music", json::array({{{"type", "AudioSource"}}})),
                      Obj("screen", json::array({fields}), {{"active", false}})}),
      Scene("level0", {}), Scene("MenuLevel", {}), Scene("next", {})});
}

/// What a screen of `cls` needs in a level: its sound object and its next scene.
json Wired(const std::string& cls) {
  // This class gets no LevelSound, unlike the two below. It silences the game through the listener
  // volume and not by switching a sound object off.
  if (cls == "LevelEndNextMM") return {{"nextLevel", "next"}};
  if (cls == "LevelEndNextMM1") return {{"LevelSound", "music"}, {"nextLevel1", "next"}};
  if (cls == "LevelEndNextMM2") return {{"LevelSound", "music"}, {"nextLevel2", "next"}};
  // MissionFailedNew ends up here, because its buttons work without any field being set.
  return json::object();
}

// The raise runs again on each frame the screen is shown, and the stored value decides whether it
// writes. With 16 stored and 17 released the level becomes 17 and is written every frame. With 17
// stored and 15 released nothing is written.
TEST(EndScreens, ATrack2ScreenStoresItsLevelEveryFrameButNeverLowersIt) {
  struct Case {
    int stored, released, after;
  };
  for (const Case& c : {Case{16, 17, 17}, Case{17, 15, 17}}) {
    SCOPED_TRACE("releasedLevel1 " + std::to_string(c.released));
    auto stage =
        ScreenLevel("LevelEndNextMM1", {{"LevelSound", "music"}, {"releasedLevel1", c.released}});
    Stage& s = *stage;
    Settings::SetInt("LevelNew", c.stored);
    s.Frames(1);
    s.engine().trace().SetTraceAll(true);
    // The SetInt above may already have left setting events in the trace, so they are counted
    // first and subtracted below.
    const int seeded = s.Count("setting");
    s.Object("screen").SetActive(true);
    s.Frames(1);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_FALSE(s.Active("music"));
    EXPECT_EQ(Stored(s, "LevelNew"), c.after);
    // Taken after the first shown frame, which made the one real change from 16 to 17. The 20
    // writes that follow repeat 17 and must add no commit.
    const long commits = s.engine().settings().commits();
    s.Frames(20);
    // 21 is the first shown frame plus the 20 after it. A released level below the stored one
    // gives 0, not a repeated write of the old value.
    EXPECT_EQ(s.Count("setting") - seeded, c.released >= c.stored ? 21 : 0);
    EXPECT_EQ(s.engine().settings().commits(), commits) << "an unchanged value costs no disk work";
  }
}

// Each class has its own field name and its own settings key, so the table pairs them. The first
// class mutes the listener, while the two with a LevelSound leave the listener volume at 1.
TEST(EndScreens, EachLevelCompleteScreenRaisesItsOwnTrackAlsoWhenShownPaused) {
  struct Case {
    const char* cls;
    json fields;
    const char* key;
    int level;
    float volume;  // listener volume while shown
  };
  const Case cases[] = {
      {"LevelEndNextMM", {{"releasedLevel", 2}}, "Level", 2, 0.0f},
      {"LevelEndNextMM1", {{"releasedLevel1", 17}, {"LevelSound", "music"}}, "LevelNew", 17, 1.0f},
      {"LevelEndNextMM2", {{"releasedLevel2", 22}, {"LevelSound", "music"}}, "LevelNew2", 22, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    auto stage = ScreenLevel(c.cls, c.fields);
    Stage& s = *stage;
    s.Frames(1);
    // The game is already paused when the screen appears. The raise must still happen at time
    // scale 0, so it can't depend on scaled time passing.
    Time::SetScale(0);
    s.Object("screen").SetActive(true);
    s.Frames(1);
    EXPECT_EQ(Stored(s, c.key), c.level);
    EXPECT_EQ(Audio::ListenerVolume(), c.volume);
    // The settings start empty, so a single entry means that the key checked above is the only one
    // written.
    EXPECT_EQ(s.engine().settings().values().size(), 1u) << "no other track is touched";
  }
}

// The missing reference ends the screen's frame call partway. Time is already frozen by then, but
// the raise comes later and is never reached, even though 30 would be a raise over an empty track.
TEST(EndScreens, AMissingLevelSoundFreezesTheGameButStoresNothing) {
  for (std::string track : {"1", "2"}) {
    SCOPED_TRACE("LevelEndNextMM" + track);
    auto stage = ScreenLevel("LevelEndNextMM" + track, {{"releasedLevel" + track, 30}});
    Stage& s = *stage;
    s.Frames(1);
    s.Object("screen").SetActive(true);
    s.Frames(2);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(s.engine().settings().values().empty());
    // At least one, because the screen runs for two frames and may report the missing reference in
    // both.
    EXPECT_GE(s.Count("missing"), 1);
  }
}

TEST(EndScreens, EachButtonLeavesTimeScaleAndListenerVolumeForTheNextScene) {
  struct Case {
    const char* cls;
    const char* op;
    const char* scene;
    float scale, volume;  // as the next scene finds them
  };
  // Time scale and volume outlive the scene change, so a button that doesn't restore them hands
  // them on. Time runs again only after mainMenu of LevelEndNextMM and both MissionFailedNew
  // buttons. The listener stays muted only after ButtonMenu of LevelEndNextMM.
  const Case cases[] = {
      {"LevelEndNextMM", "StartNewLevel", "next", 0, 1},
      {"LevelEndNextMM", "mainMenu", "level0", 1, 1},
      {"LevelEndNextMM", "ButtonMenu", "MenuLevel", 0, 0},
      {"LevelEndNextMM1", "StartNewLevel1", "next", 0, 1},
      {"LevelEndNextMM1", "mainMenu", "level0", 0, 1},
      {"LevelEndNextMM1", "ButtonMenu1", "level0", 0, 1},
      {"LevelEndNextMM2", "StartNewLevel2", "next", 0, 1},
      {"LevelEndNextMM2", "mainMenu", "level0", 0, 1},
      {"LevelEndNextMM2", "ButtonMenu2", "level0", 0, 1},
      {"MissionFailedNew", "mainMenu", "level0", 1, 1},
      {"MissionFailedNew", "replayLevel", "level", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + "." + c.op);
    auto stage = ScreenLevel(c.cls, Wired(c.cls));
    Stage& s = *stage;
    s.Frames(1);
    s.Object("screen").SetActive(true);
    s.Frames(2);
    s.Tap("screen", c.op);  // a button press lands after the screen's own freeze
    s.Frames(1);
    EXPECT_EQ(Scenes::ActiveName(), c.scene);
    // replayLevel loads the scene that is already active, so the name check above would pass
    // without any load. The screen being inactive again shows that the scene was really rebuilt.
    if (std::string(c.scene) == "level") {
      EXPECT_FALSE(s.Active("screen")) << "loaded afresh";
    }
    EXPECT_EQ(Time::Scale(), c.scale);
    EXPECT_EQ(Audio::ListenerVolume(), c.volume);
  }
}

TEST(EndScreens, AButtonWhoseSceneIsNotInTheBuildLeavesTheScreenFrozen) {
  // "nowhere" is not among the scenes ScreenLevel builds, so the load can't take place.
  auto stage = ScreenLevel("LevelEndNextMM", {{"nextLevel", "nowhere"}});
  Stage& s = *stage;
  s.Frames(1);
  s.Object("screen").SetActive(true);
  s.Frames(1);
  s.Tap("screen", "StartNewLevel");
  s.Frames(2);
  EXPECT_EQ(Scenes::ActiveName(), "level");
  EXPECT_EQ(Time::Scale(), 0.0f);
  // With a scene that exists the same button leaves the volume at 1. Here the level stays active,
  // and two frames later the game is still muted.
  EXPECT_EQ(Audio::ListenerVolume(), 0.0f);
}

TEST(EndScreens, TheMissionFailedScreenFreesTheCursorEveryFrameAndStoresNothing) {
  auto stage = ScreenLevel("MissionFailedNew", json::object());
  Stage& s = *stage;
  s.Frames(1);
  s.Object("screen").SetActive(true);
  for (int frame = 0; frame < 2; ++frame) {
    // The cursor is taken back before each of the two frames. A screen that freed it only once,
    // when shown, would fail in the second round.
    Input::SetCursorLocked(true);  // the player's look takes the cursor back
    Input::SetCursorVisible(false);
    s.Frames(1);
    EXPECT_FALSE(Input::CursorLocked());
    EXPECT_TRUE(Input::CursorVisible());
  }
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_EQ(Audio::ListenerVolume(), 0.0f);
  EXPECT_TRUE(s.engine().settings().values().empty());
}

}  // namespace
}  // namespace fp::test
