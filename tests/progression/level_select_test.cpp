// The level-select screens: buttons that open from their track's ButtonSettings
// mirror, the next-level buttons that raise it, the P reset, and the slide buttons.
#include <gtest/gtest.h>

#include "tests/progression/progression_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// The three tracks have the same behaviour but separate classes, fields and operations. Tests take
// a row of names from here and build their scenes from it, so one test body can serve all three.
struct TrackButtons {
  const char* button;    // level-button class
  const char* number;    // its level-number field
  const char* lock;      // its lock-image field
  const char* select;    // its select operation
  const char* settings;  // the ButtonSettings class it reads
};
const TrackButtons kTracks[] = {
    {"LevelManagerUnlocked", "Level", "Image", "LevelSelect", "ButtonSettings"},
    {"LevelManagerUnlocked1", "LevelNew", "Image1", "LevelSelect1", "ButtonSettings1"},
    {"LevelManagerUnlocked2", "LevelNew2", "Image2", "LevelSelect2", "ButtonSettings2"},
};

/// A level button "<id>" of track `t` for level `level`, with its lock picture
/// "<id>Lock" and its click bound to loading "<id>Scene".
std::vector<json> LevelButton(const TrackButtons& t, const std::string& id, int level) {
  // The click goes through the level button's own select operation, with the scene name as its
  // argument, and not straight to a scene load.
  json click = json::array(
      {{{"target", id}, {"component", t.button}, {"op", t.select}, {"arg", id + "Scene"}}});
  // The lock picture starts disabled, so a lock that is seen enabled later was put there by the
  // level-button class.
  return {Obj(id, json::array({{{"type", "Button"}, {"onClick", click}},
                               {{"type", t.button}, {t.number, level}, {t.lock, id + "Lock"}}})),
          Obj(id + "Lock", json::array({{{"type", "Image"}, {"enabled", false}}}))};
}

// The level numbers form the object ids, for example "b17" and "b17Lock", so they must differ
// within one scene. Without the settings object nothing in the scene copies the stored track into
// the mirror.
json SelectScene(const std::string& name, const TrackButtons& t, std::vector<int> levels,
                 bool withSettings) {
  std::vector<json> objects;
  if (withSettings) objects.push_back(Obj("settings", json::array({{{"type", t.settings}}})));
  for (int level : levels)
    for (json& o : LevelButton(t, "b" + std::to_string(level), level)) objects.push_back(o);
  return Scene(name, objects);
}

/// Whether button "b<level>" shows as open: interactable and without its lock picture.
void ExpectOpen(Stage& s, int level, bool open) {
  std::string id = "b" + std::to_string(level);
  SCOPED_TRACE(id);
  // Both signs are checked because they are set on different objects: a button could refuse clicks
  // and still show no lock, or the reverse.
  EXPECT_EQ(s.Get<Button>(id).interactable(), open);
  EXPECT_EQ(s.Get<Image>(id + "Lock").enabled(), !open);
}

TEST(LevelSelect, AFreshInstallationOpensTheFirstLevelOfEachTrackOnly) {
  // The value each mirror holds with nothing stored. A button opens when its number is not above
  // the mirror, so on the second track 15 and 16 are open and 17 is locked. Numbers below the
  // track's first level count as open too.
  const int first[] = {1, 16, 21};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kTracks[i].button);
    Stage s({SelectScene("MenuLevel", kTracks[i], {first[i] - 1, first[i], first[i] + 1}, true)});
    s.Frames(1);
    ExpectOpen(s, first[i] - 1, true);
    ExpectOpen(s, first[i], true);
    ExpectOpen(s, first[i] + 1, false);
  }
}

// Level buttons compare with the mirror and don't read the settings themselves. With
// ButtonSettings1 present the stored 18 is loaded and 16 to 18 open. Without it the mirror stays
// at 16, so only 16 opens. That case runs second, so it also needs a new Stage to begin with fresh
// mirrors.
TEST(LevelSelect, ButtonsShowStoredProgressOnlyWithTheirButtonSettingsInTheScene) {
  for (bool withSettings : {true, false}) {
    SCOPED_TRACE(withSettings ? "with ButtonSettings1" : "without");
    Stage s(
        {Scene("boot", {}), SelectScene("MenuLevel", kTracks[1], {16, 17, 18, 19}, withSettings)});
    // Stored while "boot" is active, so the value is there when ButtonSettings1 wakes in
    // "MenuLevel".
    Settings::SetInt("LevelNew", 18);
    Enter(s, "MenuLevel");
    s.Frames(1);
    ExpectOpen(s, 16, true);
    ExpectOpen(s, 17, withSettings);
    ExpectOpen(s, 18, withSettings);
    ExpectOpen(s, 19, false);
  }
}

TEST(LevelSelect, AnOpenButtonLoadsItsLevelAndALockedOneCannotBeClicked) {
  for (const TrackButtons& t : kTracks) {
    SCOPED_TRACE(t.button);
    // -100 lies below the starting mirror of every track and 100 lies above it, so the same two
    // numbers work for all rows without storing anything.
    std::vector<json> objects = LevelButton(t, "open", -100);
    for (json& o : LevelButton(t, "locked", 100)) objects.push_back(o);
    Stage s({Scene("MenuLevel", objects), Scene("openScene", {}), Scene("lockedScene", {})});
    s.Frames(1);
    EXPECT_FALSE(s.Get<Button>("locked").Click());
    // One frame would carry out a load request, had the refused click made one.
    s.Frames(1);
    EXPECT_EQ(Scenes::ActiveName(), "MenuLevel");
    EXPECT_TRUE(s.Get<Button>("open").Click());
    s.Frames(1);
    EXPECT_EQ(Scenes::ActiveName(), "openScene");
  }
}

TEST(LevelSelect, NextLevelButtonsLoadFirstThenRaiseTheirOwnMirror) {
  // The end panel of a track-2 level releases level 19; the select scene it leads to
  // has no ButtonSettings1, so its buttons follow the mirror raised in this run.
  Stage s({Scene("end", {Obj("next", json::array({{{"type", "ButtonSettings1"},
                                                   {"releasedLevel1", 19},
                                                   {"nextLevel1", "MenuLevel"}}}))}),
           SelectScene("MenuLevel", kTracks[1], {19, 20}, false)});
  s.Frames(1);
  s.Object("next").SendMessage("ButtonNextLevel1");
  // No frame has run since the button was pressed, so the scene is still "end". The raise is done
  // within the press itself and doesn't wait for the load it asked for.
  EXPECT_EQ(Stored(s, "LevelNew"), 19);
  s.Frames(2);
  EXPECT_EQ(Scenes::ActiveName(), "MenuLevel");
  // The mirror belongs to the class and not to an object, so the 19 survives the change of scene.
  // 20 stays locked, one above it.
  ExpectOpen(s, 19, true);
  ExpectOpen(s, 20, false);
}

TEST(LevelSelect, ANextLevelButtonBelowTheMirrorStillLoadsButStoresNothing) {
  Stage s({Scene("boot", {}),
           Scene("end", {Obj("next", json::array({{{"type", "ButtonSettings"},
                                                   {"releasedLevel", 2},
                                                   {"nextLevel", "level3"}}}))}),
           Scene("level3", {})});
  // ButtonSettings loads this 4 into its mirror when "end" wakes. The button's own number is 2, so
  // its raise has no effect.
  Settings::SetInt("Level", 4);
  Enter(s, "end");
  // Read after the SetInt and the load, so that only a commit caused by the button press can
  // change it.
  long commits = s.engine().settings().commits();
  s.Object("next").SendMessage("ButtonNextLevel");
  s.Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), "level3");
  EXPECT_EQ(Stored(s, "Level"), 4);
  EXPECT_EQ(s.engine().settings().commits(), commits);
}

TEST(LevelSelect, PInTheStartFrameOfTheTrack2ScreenDeletesEverythingButKeepsTheMirrors) {
  json scene = SelectScene("MenuLevel", kTracks[1], {17, 18, 19}, true);
  // The screen itself belongs to the second track. This extra object loads the first track's
  // mirror as well, so that the test can see the reset leave both alone.
  scene["objects"].push_back(Obj("track1", json::array({{{"type", "ButtonSettings"}}})));
  Stage s({Scene("boot", {}), scene});
  // Two track levels and two unrelated settings. The reset must remove all four, not just the key
  // of the screen's own track.
  Settings::SetInt("Level", 5);
  Settings::SetInt("LevelNew", 18);
  Settings::SetInt("policy", 1);
  Settings::SetFloat("MusicVolume", 0.3f);
  Enter(s, "MenuLevel");
  // Enter has already run the frame that loads the scene, so the mirrors hold 18 and 5 before P
  // goes down. P is then seen in the next frame.
  s.Press(Key::P);
  s.Frames(1);
  EXPECT_TRUE(s.engine().settings().values().empty());
  // The keys are gone by now, but the buttons follow the mirror, which still holds 18.
  ExpectOpen(s, 18, true);
  ExpectOpen(s, 19, false);
  EXPECT_EQ(Mirror("ButtonSettings1", "releasedLevelStatic1"), 18);
  EXPECT_EQ(Mirror("ButtonSettings", "releasedLevelStatic"), 5);

  {
    SCOPED_TRACE("the mirrors keep the old progress for the rest of the run");
    // Loading a track without a stored key leaves its mirror unchanged. Waking ButtonSettings1
    // again therefore can't bring the 18 back down.
    Enter(s, "MenuLevel");
    s.Frames(1);
    ExpectOpen(s, 18, true);
  }

  // Mirrors last as long as the program runs, so putting the counters back to their starting
  // values stands for a restart. The second track falls back to 16, and with no key left to load,
  // 17 is locked.
  GlobalRegistry().ResetCounters();  // the next run
  Enter(s, "MenuLevel");
  s.Frames(1);
  ExpectOpen(s, 16 + 1, false);
}

TEST(LevelSelect, SlideButtonsSwapTheirPictures) {
  // Both slide classes sit on one object and share the field name slideImage, but with different
  // pictures. The messages sent below reach one or the other by operation name.
  Stage s({Scene("MenuLevel",
                 {Obj("slide", json::array({{{"type", "SlideButton"},
                                             {"nextLevel", "level2"},
                                             {"slideImage", "slidePic"},
                                             {"loadingImage", "loadingPic"}},
                                            {{"type", "NextSlideButton"},
                                             {"slideImage", "page1"},
                                             {"slide2Image", "page2"},
                                             {"nextSlideLevel", "next2"},
                                             {"oldSlideLevel", "next1"}}})),
                  Obj("slidePic"), Obj("loadingPic", json::array(), {{"active", false}}),
                  Obj("page1"), Obj("next1"), Obj("page2", json::array(), {{"active", false}}),
                  Obj("next2", json::array(), {{"active", false}})}),
           Scene("level2", {})});
  s.Frames(1);
  // The whole log is compared, so the first frame must ask for ads exactly once and log nothing
  // else.
  EXPECT_EQ(s.Log(), std::vector<std::string>{"ShowAds"});
  // The second press must give the same picture as the first. The button sets each object's state
  // outright, so it does not flip back to the first page.
  for (int press = 0; press < 2; ++press) {
    s.Object("slide").SendMessage("ButtonNextSlide");
    EXPECT_FALSE(s.Active("page1"));
    EXPECT_TRUE(s.Active("page2"));
    EXPECT_TRUE(s.Active("next2"));
    EXPECT_FALSE(s.Active("next1"));
  }
  s.Object("slide").SendMessage("ButtonNextLevel");
  // The pictures change within the press, before the frame that carries out the load.
  EXPECT_FALSE(s.Active("slidePic"));
  EXPECT_TRUE(s.Active("loadingPic")) << "the loading picture shows until the scene changes";
  s.Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), "level2");
}

}  // namespace
}  // namespace fp::test
