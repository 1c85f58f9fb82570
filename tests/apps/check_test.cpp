// `fpmission check` finds the faults of level data that play would run into, one line
// per fault naming file and object, and stays quiet about what the game tolerates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/check_command.h"
#include "apps/check_rules.h"
#include "apps/components_listing.h"
#include "platform/describe.h"

namespace fp::app {
namespace {

namespace fs = std::filesystem;

/// A build of two scenes: "a", whose objects each test writes, and an empty "b", so
/// that scene names can point inside and outside the build.
class CheckLevels : public testing::Test {
 protected:
  // GoogleTest calls this before each test body, on a new fixture object, so every test of this
  // fixture starts from the same two-scene build and may overwrite any of its files.
  void SetUp() override {
    // The process id keeps test processes that run side by side apart, and the test name does the
    // same for tests within one process, so none deletes or overwrites another's files.
    dir_ =
        fs::temp_directory_path() / ("fp-check-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run with the same process id may have left. It is not an
    // error if the directory isn't there.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Lists a.json although only CheckScene writes that file, so the build is incomplete until
    // CheckScene is called. A test that needs more scenes, settings or templates replaces this
    // file before its call.
    Write("build.json", R"({"scenes": ["a.json", "b.json"]})");
    Write("b.json", R"({"name": "b", "objects": []})");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the text is on disk before Check opens it. A failed open is not reported, and a name with a
  // folder in it needs that folder created first.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }

  /// Checks the build with scene "a" holding `objects`; returns the exit status.
  int CheckScene(const std::string& objects) {
    // `objects` must be the text of a JSON array and is spliced in unescaped. Broken text
    // therefore reaches the checker as it stands, which the bad-file test relies on.
    Write("a.json", R"({"name": "a", "objects": )" + objects + "}");
    // Two streams, because the split between them is part of what is tested: faults and the
    // closing summary are expected on the first, warnings and load failures on the second.
    std::stringstream out, err;
    int status = Check({(dir_ / "build.json").string()}, out, err);
    // Each call replaces the results of the one before, so a test that checks several scenes must
    // look at `lines` and `errors` before it calls again.
    lines.clear();
    // Splits at newlines without keeping them, so tests can compare the number of lines with the
    // number of faults they expect.
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    errors = err.str();
    return status;
  }

  std::vector<std::string> lines;  ///< what was printed on the output
  // Text of the error stream of the last check, kept in one piece because tests only search it for
  // warnings and refusal messages.
  std::string errors;
  fs::path dir_;
};

// One row of the fault table: `what` labels a failure in the test log, `objects` is the scene text
// handed to CheckScene, and `faults` fixes both the number and the order of the lines.
struct BrokenScene {
  const char* what;
  const char* objects;
  std::vector<std::string> faults;  ///< each the tail of one expected line, in order
};

// Runs each row through a full check and demands exactly the listed lines. Rows also hold correct
// neighbours, such as the exit 'good' with its fade 'fadeE', so a rule that reports too much fails
// here just as one that reports too little.
TEST_F(CheckLevels, ReportsEachKindOfFaultOncePerPlace) {
  // Numbering differs by kind. List slots count from 0: ["exit", null] is reported as
  // objectsToSet[1]. Clip tracks count from 1: 'hinge' is track 1 and the alpha on 'leaf' is track
  // 3. Some mistakes give two lines: the event on 'fadeC' without a target is reported for the
  // exit 'eventElsewhere' and again for the clip itself. An empty BackButton.nextLevel is a fault
  // only because 'menu' calls BackButtonMenu, while the wrong name on 'back' is reported with no
  // caller.
  const BrokenScene cases[] = {
      {"a counter on an object without a text label",
       R"([{"id": "label", "components": [{"type": "AmmoMission", "ObjTrigger": "exit"}]},
           {"id": "exit"}, {"id": "ammo", "tag": "Ammo"}])",
       {"object 'label': AmmoMission finds no TextLabel on its object; the counter never counts "
        "down, so its mission never completes"}},
      {"empty and dangling references, an empty list slot",
       R"([{"id": "label", "components": [{"type": "TextLabel"},
             {"type": "CivilianSaveMission", "ObjTrigger": "exit"}]},
           {"id": "exit", "tag": "Objective"},
           {"id": "switch", "components": [
             {"type": "setActiveOnTriggerEnter", "objectsToSet": ["exit", null]}]},
           {"id": "follow", "components": [{"type": "CameraFollow", "Target": "nobody"}]}])",
       {"object 'label': CivilianSaveMission.ObjTrigger1 is empty; the mission's completion stops",
        "object 'switch': setActiveOnTriggerEnter.objectsToSet[1] is empty; the trigger's "
        "switching "
        "stops there",
        "object 'follow': CameraFollow.Target names 'nobody', which is no object of this scene; "
        "the "
        "scene won't load"}},
      {"calls to operations and objects that are not there",
       R"([{"id": "label", "components": [{"type": "TextLabel"},
             {"type": "AmmoMission", "ObjTrigger": "label"}]},
           {"id": "ammo", "tag": "Ammo"},
           {"id": "button", "components": [{"type": "Button", "onClick": [
             {"target": "label", "component": "AmmoMission", "op": "CountingAmmo"},
             {"target": "label", "component": "FoodMission", "op": "SaveCivilian"},
             {"target": "ghost", "op": "SaveCivilian"},
             {"target": "label", "op": "SaveCivilian"}]}]},
           {"id": "fader", "components": [{"type": "Animator", "clips": [
             {"name": "Blink", "trigger": "Blink", "events": [{"op": "Sparkle"}]}]}]}])",
       {"object 'button': Button.onClick calls AmmoMission.CountingAmmo on 'label', but "
        "AmmoMission "
        "has no such operation; the scene won't load",
        "object 'button': Button.onClick calls FoodMission.SaveCivilian on 'label', which has no "
        "FoodMission; the scene won't load",
        "object 'button': Button.onClick calls 'SaveCivilian' on 'ghost', which is no object of "
        "this "
        "scene; the scene won't load",
        "object 'fader': Animator clip 'Blink' calls 'Sparkle' on 'fader', where no component has "
        "that operation; it reaches nothing"}},
      {"a call list naming a private operation, which an animation event may reach",
       R"([{"id": "bob", "components": [{"type": "UpDown"}, {"type": "Animator", "clips": [
             {"name": "Hop", "trigger": "Hop", "events": [{"op": "MoveVertical"}]}]}]},
           {"id": "button", "components": [{"type": "Button", "onClick": [
             {"target": "bob", "op": "MoveVertical"}]}]}])",
       {"object 'button': Button.onClick calls UpDown.MoveVertical on 'bob', which is private: "
        "only messages and animation events reach it; the scene won't load"}},
      {"scene names outside the build, in fields and in button arguments",
       R"([{"id": "back", "components": [{"type": "BackButton", "nextLevel": "nowhere"}]},
           {"id": "unsetBack", "components": [{"type": "BackButton"}]},
           {"id": "level1", "components": [{"type": "Image"},
             {"type": "Button", "onClick": [
               {"target": "level1", "op": "LevelSelect", "arg": "level9"},
               {"target": "level1", "component": "LevelManagerUnlocked", "op": "LevelSelect"},
               {"target": "level1", "op": "LevelSelect", "arg": "b"}]},
             {"type": "LevelManagerUnlocked", "Image": "level1"}]},
           {"id": "menu", "components": [{"type": "Button", "onClick": [
             {"target": "unsetBack", "op": "BackButtonMenu"}]}]}])",
       {"object 'back': BackButton.nextLevel is 'nowhere', which is not a scene of the build; "
        "BackButtonMenu fails to load it and the scene stays",
        "object 'unsetBack': BackButton.nextLevel is empty, yet the scene calls BackButtonMenu",
        "object 'level1': Button.onClick passes 'level9' to LevelManagerUnlocked.LevelSelect, "
        "which "
        "is not a scene of the build; the load fails and the scene stays",
        "object 'level1': Button.onClick calls LevelManagerUnlocked.LevelSelect on 'level1' "
        "without "
        "a scene name"}},
      {"props tagged for the interaction without the behaviour it calls",
       R"([{"id": "door", "tag": "Door", "components": [{"type": "BoxCollider"}]},
           {"id": "drawer", "tag": "Drawer", "components": [{"type": "BoxCollider"},
             {"type": "Animator"}, {"type": "AudioSource"},
             {"type": "DrawerScript", "myFx": "drawer"}]},
           {"id": "radio", "tag": "Radio", "components": [{"type": "BoxCollider"},
             {"type": "AudioSource"}, {"type": "Radio", "myFx": "radio"}]}])",
       {"object 'door': tagged \"Door\" but has no DoorScript; pressing Use on it fails (the "
        "interaction calls DoorScript.ChangeDoorState)",
        "object 'drawer': tagged \"Drawer\" but has no Drawer"}},
      {"exits whose fade-out never loads the next level",
       R"([{"id": "noTrigger", "components": [
             {"type": "EndUnlockLevel", "nextLevel": "b", "animator": "fadeA"}]},
           {"id": "fadeA", "components": [{"type": "Animator", "clips": [
             {"name": "Out", "trigger": "Fade"}]}]},
           {"id": "noEvent", "components": [
             {"type": "EnterUnlockLevel", "nextLevel": "b", "animator": "fadeB"}]},
           {"id": "fadeB", "components": [{"type": "Animator", "clips": [
             {"name": "FadeOut", "trigger": "FadeOut", "events": []}]}]},
           {"id": "eventElsewhere", "components": [
             {"type": "EndUnlockLevelNew", "nextLevel": "b", "animator": "fadeC"}]},
           {"id": "fadeC", "components": [{"type": "Animator", "clips": [
             {"name": "FadeOut", "trigger": "FadeOut", "events": [{"op": "OnFadeComplete"}]}]}]},
           {"id": "noAnimator", "components": [{"type": "EndAutoUnlockLevel", "nextLevel": "b"}]},
           {"id": "good", "components": [
             {"type": "EndUnlockLevel", "nextLevel": "b", "animator": "fadeE"}]},
           {"id": "fadeE", "components": [{"type": "Animator", "clips": [
             {"name": "FadeOut", "trigger": "FadeOut",
              "events": [{"op": "OnFadeComplete", "target": "good"}]}]}]}])",
       {"object 'noTrigger': EndUnlockLevel.animator 'fadeA' has no clip started by the "
        "\"FadeOut\" "
        "trigger; the exit never fades out, so the next level never loads",
        "object 'noEvent': the \"FadeOut\" clip of 'fadeB' has no event calling OnFadeComplete on "
        "this exit; the fade ends but the next level never loads",
        "object 'eventElsewhere': the \"FadeOut\" clip of 'fadeC' has no event calling "
        "OnFadeComplete",
        "object 'fadeC': Animator clip 'FadeOut' calls 'OnFadeComplete' on 'fadeC', where no "
        "component has that operation; it reaches nothing",
        "object 'noAnimator': EndAutoUnlockLevel.animator is empty; the exit never fades out"}},
      {"a mission whose tag no object carries",
       R"([{"id": "label", "components": [{"type": "TextLabel"},
             {"type": "BossKillMission", "ObjTrigger": "label"}]},
           {"id": "zombie", "tag": "Flesh"}])",
       {"object 'label': BossKillMission counts \"BossZombie\", but no object of this scene "
        "carries "
        "that tag; the mission completes in the first frame"}},
      {"needs that arise from another field or from a call",
       R"([{"id": "box", "components": [{"type": "BoxCollider", "isTrigger": true},
             {"type": "TriggerBox2", "playAudio": "boo", "animationTarget": "statue",
              "playAnimation": "Nod"}]},
           {"id": "statue"},
           {"id": "slide", "components": [{"type": "SlideButton", "nextLevel": "b"}]},
           {"id": "go", "components": [{"type": "Button", "onClick": [
             {"target": "slide", "op": "ButtonNextLevel"}]}]}])",
       {"object 'box': TriggerBox2 finds no AudioSource on its object; every firing stops at its "
        "sound",
        "object 'box': TriggerBox2.animationTarget 'statue' has no ClipAnimation; every firing "
        "stops "
        "at its animation",
        "object 'slide': SlideButton.slideImage is empty; the slide is not swapped",
        "object 'slide': SlideButton.loadingImage is empty"}},
      {"clip tracks that name no object or nothing to tint",
       R"([{"id": "door", "components": [{"type": "Animator", "clips": [{"name": "Swing",
             "tracks": [{"path": "hinge", "property": "rotation", "keys": [[0, 0, 90, 0]]},
                        {"path": "leaf/knob", "property": "position", "keys": [[0, 0, 0, 0]]},
                        {"path": "leaf", "property": "alpha", "keys": [[0, 1]]},
                        {"path": "leaf/sign", "property": "color", "keys": [[0, 1, 0, 0, 1]]}]}]}],
            "children": [{"id": "leaf", "children": [{"id": "knob"}]}]},
           {"id": "sign", "parent": "leaf", "components": [
             {"type": "ScreenRect"}, {"type": "TextLabel"}]}])",
       {"object 'door': Animator clip 'Swing', track 1 names 'hinge', which is no object below "
        "this one; the track does nothing in play",
        "object 'door': Animator clip 'Swing', track 3 sets the alpha of 'leaf', which has no "
        "Image, nor a TextLabel with a ScreenRect; the track does nothing in play"}},
      {"pickups and locked doors that find no player through the main camera",
       R"([{"id": "key", "tag": "Usable", "components": [{"type": "BoxCollider"},
             {"type": "KeyPickup", "itemName": "red"}]},
           {"id": "cam", "components": [{"type": "Camera"}]},
           {"id": "door", "tag": "Door", "components": [{"type": "BoxCollider"},
             {"type": "AudioSource"},
             {"type": "DoorScript", "myFx": "door", "lockedText": "cam", "isLocked": true}]}])",
       {"object 'key': KeyPickup finds no player: the main camera 'cam' has no PlayerCamera; "
        "taking "
        "it fails at once",
        "object 'door': DoorScript finds no player: the main camera 'cam' has no PlayerCamera; the "
        "locked door never opens"}},
  };
  // All rows share one fixture directory. That works because CheckScene rewrites a.json each time
  // and no row touches the other files.
  for (const BrokenScene& c : cases) {
    // Status 1 means the build loaded and has faults. The error text is added to the message
    // because a scene that fails to load gives 2 and explains itself there.
    EXPECT_EQ(CheckScene(c.objects), 1) << c.what << "\n" << errors;
    // Must be an ASSERT: the loop below indexes c.faults by the line number, so with more lines
    // than faults it would read past the end. A failure here ends the test, and later rows are not
    // run.
    ASSERT_EQ(lines.size(), c.faults.size()) << c.what << ":\n" << testing::PrintToString(lines);
    // Line i must match fault i, so the order of the report is tested too. It follows the order of
    // the objects in the scene, as in the exits row: 'noTrigger', 'noEvent', 'eventElsewhere',
    // 'fadeC', 'noAnimator'.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Calling rfind with position 0 can only match at the start of the line, so this checks that
      // the line opens with the full path of the scene file, a colon and a space.
      EXPECT_EQ(lines[i].rfind((dir_ / "a.json").string() + ": ", 0), 0u) << lines[i];
      // A search rather than an exact comparison, so a row may give only the telling part of a
      // message. The 'drawer' row stops after "has no Drawer" and leaves the rest of the wording
      // free.
      EXPECT_NE(lines[i].find(c.faults[i]), std::string::npos)
          << c.what << "\n  expected: " << c.faults[i] << "\n  got:      " << lines[i];
    }
  }
}

// The counterpart of the fault table, guarding against false alarms. The locked door and the key
// pass here because the main camera 'view' carries a PlayerCamera, and the exit passes because the
// FadeOut event targets 'exit' instead of the fade object itself.
TEST_F(CheckLevels, PassesALevelWiredAsThePlayNeeds) {
  // Every reference a hook needs is set; what the game tests before using is left out
  // (no parent for the re-parenting, no sound on the trigger box, an unclicked slide).
  EXPECT_EQ(CheckScene(R"([
      {"id": "player", "tag": "Player", "components": [{"type": "Player", "fadeObject": "fade"},
         {"type": "CapsuleCollider"}],
       "children": [{"id": "view", "components": [{"type": "Camera"},
         {"type": "PlayerCamera", "player": "player"}]}]},
      {"id": "fade", "components": [{"type": "Image"},
         {"type": "LevelLoadFade", "restartMenu": "panel"}]},
      {"id": "panel", "active": false},
      {"id": "label", "components": [{"type": "TextLabel"},
         {"type": "AmmoMission", "ObjTrigger": "exit"}]},
      {"id": "ammo1", "tag": "Ammo", "components": [{"type": "BoxCollider", "isTrigger": true},
         {"type": "AmmoCollect", "onDie": [
           {"target": "label", "component": "AmmoMission", "op": "SaveCivilian"}]}]},
      {"id": "exit", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true},
         {"type": "EndUnlockLevel", "releasedLevel": 2, "nextLevel": "b", "animator": "exitFade"}]},
      {"id": "exitFade", "components": [{"type": "Animator", "clips": [
         {"name": "FadeOut", "trigger": "FadeOut", "length": 1.0,
          "events": [{"time": 1.0, "op": "OnFadeComplete", "target": "exit"}]}]}]},
      {"id": "door", "tag": "Door", "components": [{"type": "BoxCollider"}, {"type": "AudioSource"},
         {"type": "DoorScript", "myFx": "door", "lockedText": "note", "isLocked": true}]},
      {"id": "note", "active": false},
      {"id": "key", "tag": "Usable", "components": [{"type": "BoxCollider"},
         {"type": "KeyPickup", "itemName": "red"}]},
      {"id": "box", "components": [{"type": "BoxCollider", "isTrigger": true},
         {"type": "TriggerBox2", "showText": "Someone was here"}]},
      {"id": "lift", "components": [{"type": "BoxCollider", "isTrigger": true},
         {"type": "setParentOnTriggerEnter", "parentObject": "note"}]},
      {"id": "slide", "components": [{"type": "SlideButton", "nextLevel": "b"}]}])"),
            0)
      << testing::PrintToString(lines);
  // A run without faults still prints its summary, so one line is expected rather than none. The
  // ASSERT also protects the access to lines[0] below.
  ASSERT_EQ(lines.size(), 1u);
  // The count includes the empty scene "b" from SetUp, which shows that all scenes of the build
  // are visited and not just the one under test.
  EXPECT_NE(lines[0].find("2 scenes, clean"), std::string::npos) << lines[0];
}

// Separates warnings from faults: a warning goes to the error stream, is counted in the summary
// and leaves the exit status at 0.
TEST_F(CheckLevels, WarnsOfInterfaceElementsWithoutAScreenRectAndStaysClean) {
  // 'play' has a TextLabel and a Button but is to be warned of once, and 'fade' once, which makes
  // two. 'menu' draws nothing itself and 'title' has its ScreenRect, so neither adds to the count.
  EXPECT_EQ(CheckScene(R"([
      {"id": "title", "components": [{"type": "ScreenRect", "anchor": "Top"}, {"type": "TextLabel"}]},
      {"id": "menu", "children": [
        {"id": "play", "components": [{"type": "TextLabel"}, {"type": "Button"}]},
        {"id": "fade", "components": [{"type": "Image"}]}]}])"),
            0)
      << errors;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("clean (2 warnings)"), std::string::npos) << lines[0];
  // Matches the whole warning including its file prefix, because it tells the level's author where
  // the element will appear: centred on its parent at 320 x 60 units.
  EXPECT_NE(errors.find("warning: " + (dir_ / "a.json").string() +
                        ": object 'play': TextLabel has no ScreenRect; it is drawn at the "
                        "default place, centred on its parent, 320 x 60 reference units"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("object 'fade': Image has no ScreenRect"), std::string::npos) << errors;
  // The quotes are part of the search, so it looks for an object name as messages print it. An
  // element with a ScreenRect must not be mentioned at all.
  EXPECT_EQ(errors.find("'title'"), std::string::npos) << errors;
}

// Covers two different reasons for never arriving: standing on walkable floor with no route out,
// and standing where there is no walkable floor. Spawn points are held to the same rule as enemies
// placed in the scene.
TEST_F(CheckLevels, ReportsEnemiesThatCanNeverWalkToThePlayer) {
  // A floor with the player in the middle; one enemy in a walled pen, one out over the
  // void, one free to come, and a spawner whose second point is off the floor.
  const char* walker = R"({"type": "CharacterController"}, {"type": "Enemy"})";
  // The floor's top is at y = 0 and it spans -15 to 15 in x and z. The pen's walls stand at x = 5
  // and 11 and z = 6 and 12, closing in 'penned' at (8, 9). 'floating' at z = 40 and 'gateB' at x
  // = 40 are off the floor, while 'gateA' at (-10, -10) is on it. The first `walker` is wrapped in
  // std::string because two C strings cannot be joined with +.
  std::string objects = R"([
      {"id": "player", "tag": "Player", "position": [0, 1, 0],
       "components": [{"type": "Player", "fadeObject": "fade"}, {"type": "CapsuleCollider"}],
       "children": [{"id": "view", "components": [{"type": "Camera"},
         {"type": "PlayerCamera", "player": "player"}]}]},
      {"id": "fade", "components": [{"type": "Image"},
         {"type": "LevelLoadFade", "restartMenu": "panel"}]},
      {"id": "panel", "active": false},
      {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
      {"id": "penN", "position": [8, 1.5, 12], "components": [{"type": "BoxCollider", "size": [6, 3, 0.4]}]},
      {"id": "penS", "position": [8, 1.5, 6], "components": [{"type": "BoxCollider", "size": [6, 3, 0.4]}]},
      {"id": "penE", "position": [11, 1.5, 9], "components": [{"type": "BoxCollider", "size": [0.4, 3, 6]}]},
      {"id": "penW", "position": [5, 1.5, 9], "components": [{"type": "BoxCollider", "size": [0.4, 3, 6]}]},
      {"id": "penned", "tag": "Flesh", "position": [8, 1, 9], "components": [)" +
                        std::string(walker) + R"(]},
      {"id": "floating", "tag": "Flesh", "position": [0, 1, 40], "components": [)" +
                        walker + R"(]},
      {"id": "free", "tag": "Flesh", "position": [-8, 1, 8], "components": [)" +
                        walker + R"(]},
      {"id": "gateA", "position": [-10, 1, -10]},
      {"id": "gateB", "position": [40, 1, -10]},
      {"id": "spawner", "components": [{"type": "EnemySpawner", "enemy": "free",
         "points": ["gateA", "gateB"]}]}])";
  EXPECT_EQ(CheckScene(objects), 1) << errors;
  // Three lines for three misplaced things. 'free' and 'gateA' must stay unmentioned, which this
  // count ensures.
  ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
  // The pen's inside is floor like the rest, so the message speaks of a missing walk and not of a
  // missing mesh.
  EXPECT_NE(lines[0].find("object 'penned': Enemy has no walk to the player's start"),
            std::string::npos)
      << lines[0];
  // The position is printed with one decimal, so a change to the number format breaks this test.
  EXPECT_NE(lines[1].find("object 'floating': Enemy stands off the navigation mesh at (0.0, 1.0, "
                          "40.0); it never walks to the player"),
            std::string::npos)
      << lines[1];
  // The fault is filed under the spawner, since 'gateB' is a bare marker without components, but
  // it names the point so that the right object can be moved.
  EXPECT_NE(lines[2].find("object 'spawner': EnemySpawner's point 'gateB' stands off the "
                          "navigation mesh"),
            std::string::npos)
      << lines[2];
}

// Checks placement against the space the player can stand in, the reach of the component that
// takes each object, and the reference screen. Objects come in pairs of reachable and unreachable,
// so each limit is tested from both sides.
TEST_F(CheckLevels, ReportsWhatAPlayerCanNeverGetTo) {
  // A room on a floor: the player starts in a pillar; one fuse floats high above the
  // floor, one is walled in; one ammo box lies inside the wall, one hangs over the
  // room, out of the standing space; a key out of reach of a shorter "Use" reach; and a
  // label placed off the screen. What a player can reach is left alone.
  const std::string objects = R"([
      {"id": "player", "tag": "Player", "position": [0, 1, 0],
       "components": [{"type": "Player", "fadeObject": "fade"}, {"type": "CharacterController"},
                      {"type": "CapsuleCollider"}],
       "children": [{"id": "view", "position": [0, 0.6, 0], "components": [{"type": "Camera"},
         {"type": "PlayerCamera", "player": "player"},
         {"type": "UseAction", "reach": 1.5},
         {"type": "FuseRaycast", "handIconObject": "hand"}]}]},
      {"id": "fade", "components": [{"type": "Image"}, {"type": "LevelLoadFade", "restartMenu": "panel"}]},
      {"id": "panel", "active": false},
      {"id": "hand", "active": false, "components": [{"type": "ScreenRect", "anchor": "Center", "size": [40, 40]}, {"type": "Image"}]},
      {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
      {"id": "pillar", "position": [0.3, 1, 0], "components": [{"type": "BoxCollider", "size": [0.4, 2, 0.4]}]},
      {"id": "wall", "position": [0, 1.5, 8], "components": [{"type": "BoxCollider", "size": [10, 3, 2]}]},
      {"id": "fuseSeen", "tag": "Fuse", "position": [3, 1.6, 3], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
      {"id": "fuseHigh", "tag": "Fuse", "position": [3, 9, 3], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
      {"id": "fuseWalled", "tag": "Fuse", "position": [-2, 1.6, 8], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
      {"id": "ammoInWall", "tag": "Ammo", "position": [2, 1, 8], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "MissionCollect"}]},
      {"id": "ammoAbove", "tag": "Ammo", "position": [-3, 2.6, 3], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "MissionCollect"}]},
      {"id": "ammoTaken", "tag": "Ammo", "position": [-3, 0.5, 3], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "MissionCollect"}]},
      {"id": "ammoOnWall", "tag": "Ammo", "position": [-4.5, 3.5, 8], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "MissionCollect"}]},
      {"id": "keyUp", "tag": "Usable", "position": [4, 3.4, -3], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]},
      {"id": "keyOnFloor", "tag": "Usable", "position": [4, 0.2, -3], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]},
      {"id": "ammoLabel", "components": [{"type": "TextLabel"}, {"type": "AmmoMission", "ObjTrigger": "panel"}]},
      {"id": "hud", "components": [{"type": "ScreenRect", "anchor": "TopLeft", "offset": [0, 0], "size": [200, 100]}],
       "children": [
         {"id": "shown", "components": [{"type": "ScreenRect", "anchor": "TopLeft", "offset": [10, 10], "size": [100, 40]}, {"type": "TextLabel", "text": "in"}]},
         {"id": "beyond", "components": [{"type": "ScreenRect", "anchor": "TopLeft", "offset": [-300, 10], "size": [100, 40]}, {"type": "TextLabel", "text": "out"}]},
         {"id": "cut", "components": [{"type": "ScreenRect", "anchor": "TopLeft", "offset": [1200, 10], "size": [200, 40]}, {"type": "TextLabel", "text": "cut"}]}]}])";
  // The wall fills x -5 to 5, y 0 to 3 and z 7 to 9, so 'fuseWalled' and 'ammoInWall' lie wholly
  // within it. The volume of 'ammoOnWall' begins at y = 3, exactly on top of the wall, and must
  // not be reported. The pillar's near face is at x = 0.1, so it is the width of the player's
  // body, not its centre at x = 0, that touches it.
  EXPECT_EQ(CheckScene(objects), 1) << errors;
  // The camera is at 1 + 0.6 = 1.6 above the floor. 'fuseHigh' at 9 is 7.4 higher, beyond the 5
  // units of FuseRaycast. The underside of 'keyUp' is at 3.4 - 0.15 = 3.25, which is 1.65 away and
  // just beyond the reach of 1.5 set on UseAction. The top of 'keyOnFloor' at 0.35 is 1.25 below
  // the camera, so it can be taken.
  const std::vector<std::string> want = {
      "object 'player': the player starts inside the collider of 'pillar'",
      "object 'fuseHigh': is out of the player's reach: FuseRaycast takes it from up to 5 units",
      "object 'fuseWalled': is inside solid geometry ('wall'); FuseRaycast never reaches it",
      "object 'ammoInWall': MissionCollect's trigger volume is inside solid geometry ('wall')",
      "object 'ammoAbove': MissionCollect's trigger volume is out of the player's reach",
      "object 'keyUp': is out of the player's reach: UseAction takes it from up to 1.5 units",
      "object 'beyond': is drawn wholly off the 1280 x 720 reference screen",
      "object 'cut': reaches past the edge of the 1280 x 720 reference screen: it spans (1200, 10) "
      "to (1400, 50)",
  };
  // Gathers all expected messages that were not found, so that one failing run shows the complete
  // list instead of the first gap.
  std::vector<std::string> missing;
  // Looks for each message anywhere in the output, so unlike the fault table this test doesn't fix
  // the order in which placement faults are printed.
  for (const std::string& w : want)
    if (std::none_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(w) != std::string::npos; }))
      missing.push_back(w);
  // Prints the lines actually produced beside the missing ones, because a reworded message is
  // easiest to spot by comparing the two.
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing) << "\nprinted "
                               << testing::PrintToString(lines);
  // The search above cannot notice surplus lines; this count does. It keeps 'fuseSeen',
  // 'ammoTaken', 'ammoOnWall', 'keyOnFloor' and the label 'shown' free of faults. 'cut' is due
  // because 1200 + 200 = 1400 passes the screen's width of 1280, and 'beyond' because it spans x
  // -300 to -200.
  EXPECT_EQ(lines.size(), want.size()) << testing::PrintToString(lines);
}

TEST_F(CheckLevels, ReportsScenesThatAFrozenScreenLeadsToAndThatCannotWakeAgain) {
  // "a" ends on a level-complete screen; NEXT leads to "b", which wakes nothing and
  // leads on to "c", whose title menu is switched off; LEVELS leads to "MenuLevel",
  // whose title menu wakes time and sound again.
  Write("build.json", R"({"scenes": ["a.json", "b.json", "c.json", "menu.json"]})");
  // Replaces the empty "b" with a scene that only passes the player on. The frozen state has to be
  // followed through it, since nothing in "b" itself freezes or wakes the game.
  Write("b.json", R"({"name": "b", "objects": [
      {"id": "back", "components": [{"type": "Button",
        "onClick": [{"target": "back", "op": "BackButtonMenu"}]}, {"type": "BackButton", "nextLevel": "c"}]}]})");
  // The component is there but its object is inactive, so it must not count as waking the game. A
  // rule that looked only for the type would miss this scene.
  Write("c.json", R"({"name": "c", "objects": [
      {"id": "menu", "active": false, "components": [{"type": "MainMenuVantor"}]}]})");
  // The file is menu.json but the scene is called "MenuLevel": scenes are known by the "name"
  // inside the file, not by the file's name.
  Write("menu.json", R"({"name": "MenuLevel", "objects": [
      {"id": "wake", "components": [{"type": "MainMenuVantor"}]}]})");
  // The screen offers two ways out. StartNewLevel goes to "b" through nextLevel and is a fault;
  // ButtonMenu names no scene here and must be silent, because the scene it leads to has a live
  // MainMenuVantor.
  EXPECT_EQ(CheckScene(R"([
      {"id": "screen", "components": [{"type": "LevelEndNextMM", "nextLevel": "b"}]},
      {"id": "next", "components": [{"type": "Button",
        "onClick": [{"target": "screen", "op": "StartNewLevel"}]}]},
      {"id": "levels", "components": [{"type": "Button",
        "onClick": [{"target": "screen", "op": "ButtonMenu"}]}]}])"),
            1)
      << errors;
  // One line for each load that arrives frozen: a to b, then b to c. A third would mean that the
  // way to "MenuLevel" was reported as well.
  ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
  // The line belongs to the button that starts the load, not to the end screen, and names both
  // kinds of component that would have woken the game.
  EXPECT_NE(lines[0].find("a.json: object 'next': LevelEndNextMM.StartNewLevel loads 'b' with "
                          "the game frozen by this scene's end screen, and 'b' holds no live "
                          "MainMenuVantor or PauseMenu"),
            std::string::npos)
      << lines[0];
  // Filed under b.json, where the second load starts, but it names 'a' as the scene whose end
  // screen froze the game, so the cause can be traced back over several scenes.
  EXPECT_NE(lines[1].find("b.json: object 'back': BackButton.BackButtonMenu loads 'c' with the "
                          "game frozen since the end screen of 'a'"),
            std::string::npos)
      << lines[1];
}

TEST_F(CheckLevels, ReportsOutsideAddressesThatAreMissingOrRefused) {
  // The same scene is checked twice and only build.json changes in between, so any difference in
  // the result comes from the build settings.
  const std::string scene = R"([{"id": "title", "components": [{"type": "PolicyMenu"}]},
                               {"id": "links", "components": [{"type": "MoreGames"}]}])";
  EXPECT_EQ(CheckScene(scene), 1);
  // With no settings at all, both components lack their address. Only the PolicyMenu line is
  // compared in full below; the other is covered by this count.
  ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("object 'title': PolicyMenu uses the build setting "
                          "privacyPolicyAddress, which the build does not set; the consent "
                          "dialog shows empty terms and privacy links"),
            std::string::npos)
      << lines[0];
  // Sets both addresses. The first is acceptable, so its fault must vanish; the second has an "@"
  // directly before its host and is to be reported as refused.
  Write("build.json", R"({"scenes": ["a.json", "b.json"], "settings": {"strings": {
      "privacyPolicyAddress": "https://policies.example.com/p",
      "moreGamesAddress": "https://@store.example.com/?id=x"}}})");
  // The status stays 1, because an address that is present but refused is a fault just like a
  // missing one.
  EXPECT_EQ(CheckScene(scene), 1);
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  // The refused value is quoted in the message, so the author can find it in the build settings
  // without opening the scene.
  EXPECT_NE(lines[0].find("object 'links': MoreGames uses the build setting moreGamesAddress "
                          "\"https://@store.example.com/?id=x\", which the game refuses to open"),
            std::string::npos)
      << lines[0];
}

TEST_F(CheckLevels, WarnsOfClipsWithoutAFileAndStaysClean) {
  // Opening a file for writing doesn't create its folder, so without this line the sound below
  // would silently not be written and 'door' would be warned of too.
  fs::create_directories(dir_ / "sounds");
  // The file is empty on purpose: it is enough to keep the warning away, so the check does not
  // depend on valid audio data.
  Write("sounds/door_open.ogg", "");
  // The clip "door_open" stands for sounds/door_open.ogg and is found. 'radio' gets two warnings,
  // one for a missing file and one for a name with a path in it. 'quiet' names no clip and gets
  // none.
  EXPECT_EQ(CheckScene(R"([
      {"id": "door", "components": [{"type": "AudioSource", "clip": "door_open"}]},
      {"id": "radio", "components": [{"type": "AudioSource", "clip": "radio_song"},
                                     {"type": "BoxCollider", "isTrigger": true},
                                     {"type": "TriggerBox2", "playAudio": "../b"}]},
      {"id": "quiet", "components": [{"type": "AudioSource"}]}])"),
            0)
      << errors;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("clean (2 warnings)"), std::string::npos) << lines[0];
  // The message gives the full path that was looked up, so the author sees which file to add and
  // where.
  EXPECT_NE(errors.find("warning: " + (dir_ / "a.json").string() +
                        ": object 'radio': AudioSource.clip plays clip 'radio_song', which has "
                        "no file " +
                        (dir_ / "sounds" / "radio_song.ogg").string() + "; it plays silent"),
            std::string::npos)
      << errors;
  // A name such as "../b" would lead out of the sounds folder, so it is turned down for its form
  // and gets a message other than the one for a missing file.
  EXPECT_NE(errors.find("object 'radio': TriggerBox2.playAudio plays clip '../b', which is not a "
                        "plain file name"),
            std::string::npos)
      << errors;
}

// Keeps apart the two ways a check can fail: status 1 for a build that loads but has faults,
// status 2 for a file that cannot be read as a scene at all.
TEST_F(CheckLevels, RefusesABadFileAsRunDoes) {
  // Each pair is the scene text and a part of the refusal. They go from broken syntax, through an
  // unknown type and a repeated id, to a field that exists but may not be set from level data. The
  // first stays invalid even with the closing brace that CheckScene appends.
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"id": "x", )", "not valid JSON"},
      {R"([{"id": "x", "components": [{"type": "Nope"}]}])",
       "object 'x': unknown component \"Nope\""},
      {R"([{"id": "x"}, {"id": "x"}])", "duplicate id"},
      {R"([{"id": "x", "components": [{"type": "WPWalk", "currentWaypoint": 3}]}])",
       "object 'x', WPWalk, field 'currentWaypoint': is the behaviour's private state"},
  };
  for (const auto& [objects, message] : cases) {
    EXPECT_EQ(CheckScene(objects), 2) << objects;
    // A refused file must leave the normal output empty, with neither a summary nor part of a
    // fault list that could be taken for a finished check.
    EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
    EXPECT_NE(errors.find("a.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find(message), std::string::npos) << errors;
  }
}

// Checking sees a placed template as the objects it unfolds into: the copy's faults
// name the copy's own ids, and a placement of no template is a bad file.
TEST_F(CheckLevels, ChecksPlacedTemplatesAsTheirCopies) {
  // Templates are listed apart from the scenes, so gate.json is not checked as a scene of its own
  // but only through the places that use it.
  Write("build.json", R"({"scenes": ["a.json", "b.json"], "templates": ["gate.json"]})");
  // 'sign' refers to the template's root by its template id "gate". No object of that name exists
  // once the copy is called "east", so the reference must be carried over to the copy.
  Write("gate.json", R"({"id": "gate", "children": [{"id": "sign",
    "components": [{"type": "CameraFollow", "Target": "gate"}]}]})");
  // Passes only if the Target "gate" is understood as the copy 'east'; taken literally it would be
  // a dangling reference.
  EXPECT_EQ(CheckScene(R"([{"template": "gate", "id": "east"}])"), 0) << errors;
  // The override's key is the path inside the template followed by the component, without the
  // copy's id. The fault, however, names the object as it stands in the scene, 'east/sign'.
  EXPECT_EQ(CheckScene(R"([{"template": "gate", "id": "east",
    "overrides": {"sign/CameraFollow": {"Target": "nobody"}}}])"),
            1);
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("object 'east/sign': CameraFollow.Target names 'nobody'"),
            std::string::npos)
      << lines[0];
  // An unknown template means the scene cannot be built, so this is a refused file with status 2
  // and not a fault with status 1.
  EXPECT_EQ(CheckScene(R"([{"template": "fence", "id": "west"}])"), 2);
  EXPECT_NE(errors.find("a.json: object 'west': no build template named 'fence'"),
            std::string::npos)
      << errors;
}

// The rules name classes, fields and operations by their authored names; a rename in a
// behaviour must not silently switch a rule off.
// Every need a class states names its own fields and operations, and components the
// registry has: a misspelt name would make the checker silently skip the need.
TEST(CheckRules, NeedsNameWhatTheirClassHas) {
  // Reads the classes registered in this program and needs no files, so a newly registered class
  // is covered without touching this test.
  const Registry& r = GlobalRegistry();
  // Collects every bad name as "Class.name" instead of stopping at the first, so a rename that
  // breaks several needs shows up in one run.
  std::vector<std::string> unknown;
  // An empty name means that the optional part of a need was not given, and passes.
  auto field = [&](const ClassInfo& c, const std::string& name) {
    if (!name.empty() && !c.FindField(name)) unknown.push_back(c.name + "." + name);
  };
  // Unlike `field`, this has no exception for an empty name, so callers must only pass operations
  // that have to exist. The "()" in the entry tells a missing operation from a missing field.
  auto op = [&](const ClassInfo& c, const std::string& name) {
    if (!c.FindMessageOp(name)) unknown.push_back(c.name + "." + name + "()");
  };
  // Accepts a name if some registered class is of that kind by check::IsA, the same test the rules
  // offer, so it need not be the exact name of a class. The return leaves this helper at the first
  // match.
  auto component = [&](const ClassInfo& c, const std::string& name) {
    for (const auto& other : r.All())
      if (check::IsA(*other, name)) return;
    unknown.push_back(c.name + " needs " + name);
  };
  int needing = 0;
  for (const auto& cls : r.All()) {
    const ClassInfo& c = *cls;
    const LevelNeeds& n = c.needs;
    // A reference may be needed only once certain operations are called, so both the fields and
    // the operations that use them have to exist in the class.
    for (const auto& refs : n.references) {
      for (const std::string& f : refs.fields) field(c, f);
      for (const std::string& o : refs.usedBy) op(c, o);
    }
    // `on` and `when` may be empty. If given, they name fields of the class that states the need,
    // not of the component it asks for.
    for (const auto& need : n.components) {
      component(c, need.component);
      field(c, need.on);
      field(c, need.when);
    }
    // The loading operation is checked without exception, so each scene-name need must say which
    // operation of its class loads the scene.
    for (const auto& scene : n.sceneNames) {
      field(c, scene.field);
      op(c, scene.loadingOp);
    }
    for (const std::string& o : n.sceneArgumentOps) op(c, o);
    // A message need names the fields in which level data gives the operation and its target; the
    // operation itself is not known until a scene is read.
    for (const auto& m : n.messages) {
      field(c, m.opField);
      field(c, m.targetField);
    }
    // The operation matters only together with a tag. Without this condition, each class that has
    // no tag would be listed with an empty operation name.
    if (!n.propTag.empty()) op(c, n.propOp);
    for (const auto& v : n.viewReaches) field(c, v.reachField);
    field(c, n.findsPlayerWhen);
    // These names are shared constants, not part of the class's own needs. A class marked as a
    // level exit must therefore have exactly this animator field and this operation for the end of
    // the fade.
    if (n.levelExit) {
      field(c, check::kExitAnimatorField);
      op(c, check::kFadeEndOp);
    }
    // Counts a class once, however many needs it has, and only for references or components; a
    // class with nothing but other kinds of needs is left out.
    if (!n.references.empty() || !n.components.empty()) ++needing;
  }
  EXPECT_TRUE(unknown.empty()) << testing::PrintToString(unknown);
  // Without needs there would be no unknown names either, and the check above would pass while
  // testing nothing. This lower bound makes that case fail.
  EXPECT_GT(needing, 50);  // the game's classes state their needs, not only the built-ins
}

// `fpmission components --json` shows the same needs the checker reads.
TEST(CheckRules, ComponentsListTheNeedsTheCheckerReads) {
  // Goes through the same function that builds the listing, so the test covers the field names
  // other tools read and not just the data in the registry.
  const nlohmann::json all = ComponentsJson(GlobalRegistry());
  const auto exit = std::find_if(all.begin(), all.end(), [](const nlohmann::json& c) {
    return c["name"] == "EndUnlockLevel";
  });
  // Has to stop the test here, because the next line dereferences the iterator.
  ASSERT_NE(exit, all.end());
  const nlohmann::json& needs = (*exit)["needs"];
  EXPECT_EQ(needs["level_exit"], true);
  EXPECT_EQ(needs["scene_names"][0]["field"], "nextLevel");
  // Compares the whole array, so the first group of references must hold "animator" and nothing
  // else.
  EXPECT_EQ(needs["references"][0]["fields"], nlohmann::json::array({"animator"}));
}

}  // namespace
}  // namespace fp::app
