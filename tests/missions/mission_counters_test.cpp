// Mission counters: the tally on the label, and completion by what is left of the
// tagged objects, frame by frame.
#include <gtest/gtest.h>

#include "tests/missions/mission_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Runs mission counters from load to completion. A scene builder places a counter, its label, its
// targets and tagged objects; messages to "hud" raise the tally, and deactivating or destroying
// the tagged objects brings on completion. Each counter class has one tally for all its instances,
// which ClassTally reads through the registry. The two are independent: the tally is display,
// while completion looks at what is left of the tag. Results are read from the label, the active
// flags and the event log.
struct CounterCase {
  // Serves both as the component type in the scene and as the class name for the tally lookup.
  std::string cls;
  // Unique only together with the class: killCount, for one, exists in three of them.
  std::string tally;
  // Message that adds one to the tally. Several classes answer to the same one, so it does not
  // identify the class.
  std::string raise;
  // Completion waits until no active object carries this tag.
  std::string tag;
  /// The completion step's switches in order: field, and the active flag it sets.
  std::vector<std::pair<std::string, bool>> switches;
};

// Classes that switch their targets within the completing frame. BookMission, FuseMission and
// MissionCanvas are left out because theirs is a timed sequence, tested further down. The order
// inside a row matters, since the logged switches are compared in sequence.
const std::vector<CounterCase> kSwitchingCounters = {
    {"AmmoMission", "ammoCount", "SaveCivilian", "Ammo", {{"ObjTrigger", true}}},
    {"BriefcaseMission", "briefcaseCount", "SaveCivilian", "Briefcase", {{"ObjTrigger", true}}},
    {"FoodMission", "foodCount", "SaveCivilian", "Food", {{"ObjTrigger", true}}},
    {"GasMission", "gasCount", "SaveCivilian", "Gasoline", {{"ObjTrigger", true}}},
    {"DefuseBombMission", "bombCount", "SaveCivilian", "Bomb", {{"ObjTrigger", true}}},
    {"DefuseBombMission2",
     "bombCount",
     "SaveCivilian",
     "Bomb",
     {{"ObjTrigger", true}, {"ObjTrigger1", true}, {"ObjTrigger2", false}}},
    {"CivilianSaveMission",
     "saveCount",
     "SaveCivilian",
     "Objective",
     {{"ObjTrigger", true}, {"ObjTrigger1", false}}},
    {"PageMission",
     "pageCount",
     "PagePickup",
     "Page",
     {{"ObjTrigger", true},
      {"ObjTrigger1", true},
      {"ObjTrigger2", false},
      {"ObjTrigger3", false},
      {"ObjTrigger4", true}}},
    {"ObjectiveMission",
     "objCount",
     "PickupItemObj",
     "Objective",
     {{"ObjTrigger", false}, {"ObjTrigger1", false}, {"ObjTrigger2", true}, {"ObjTrigger3", true}}},
    {"EnemyKillMission", "killCount", "CountingKills", "Flesh", {{"ObjTrigger", true}}},
    {"BossKillMission", "killCount", "CountingKills", "BossZombie", {{"ObjTrigger", true}}},
    {"HeartKillMission",
     "killCount",
     "CountingKills",
     "Objective",
     {{"ObjTrigger", true}, {"ObjTrigger1", true}, {"ObjTrigger2", false}, {"ObjTrigger3", false}}},
};

/// Every counter class with its tally: seven share a name with another class.
const std::vector<std::pair<std::string, std::string>> kAllTallies = {
    {"AmmoMission", "ammoCount"},         {"BriefcaseMission", "briefcaseCount"},
    {"FoodMission", "foodCount"},         {"GasMission", "gasCount"},
    {"DefuseBombMission", "bombCount"},   {"DefuseBombMission2", "bombCount"},
    {"CivilianSaveMission", "saveCount"}, {"PageMission", "pageCount"},
    {"ObjectiveMission", "objCount"},     {"BookMission", "bookCount"},
    {"FuseMission", "fuseCount"},         {"MissionCanvas", "objCount"},
    {"EnemyKillMission", "killCount"},    {"BossKillMission", "killCount"},
    {"HeartKillMission", "killCount"},
};

/// A counter on label "hud" (starting with other text), its switch targets "sw0"...
/// each starting in the state opposite to the one the step gives it, and one object
/// carrying the mission tag.
json CounterScene(const CounterCase& c) {
  json counter = {{"type", c.cls}};
  std::vector<json> objects;
  for (std::size_t i = 0; i < c.switches.size(); ++i) {
    std::string id = "sw" + std::to_string(i);
    counter[c.switches[i].first] = id;
    // For DefuseBombMission2, for example, sw0 and sw1 start off and sw2 starts on. A switch that
    // is skipped then leaves a visible difference.
    objects.push_back(Obj(id, json::array(), {{"active", !c.switches[i].second}}));
  }
  objects.push_back(
      Obj("hud", json::array({{{"type", "TextLabel"}, {"text", "Objectives"}}, counter})));
  objects.push_back(Obj("item", json::array(), {{"tag", c.tag}}));
  return Scene("level", objects);
}

TEST(MissionCounters, EachKeepsItsOwnTallyAndSwitchesInOrderWhenItsTagIsGone) {
  for (const CounterCase& c : kSwitchingCounters) {
    SCOPED_TRACE(c.cls);
    Stage s({CounterScene(c)});
    s.Frames(1);
    // The label was loaded with "Objectives", so the 0 must have been written by the counter.
    EXPECT_EQ(s.Text("hud"), "0");
    for (std::size_t i = 0; i < c.switches.size(); ++i)
      EXPECT_NE(s.Active("sw" + std::to_string(i)), c.switches[i].second) << "nothing yet";

    // Two raises against a single tagged object show that the tally neither follows nor limits the
    // number of objects in the level.
    s.Object("hud").SendMessage(c.raise);
    s.Object("hud").SendMessage(c.raise);
    s.Frames(1);
    EXPECT_EQ(s.Text("hud"), "2");
    // Classes with the same counter name must not share storage. The previous case also left its
    // own class at 2, so this relies on a new Stage bringing the tallies back to zero.
    for (const auto& [cls, tally] : kAllTallies)
      EXPECT_EQ(ClassTally(cls, tally), cls == c.cls ? 2 : 0) << cls << "." << tally;

    s.Object("item").SetActive(false);
    // Taken after the item was switched off, so the item's own event stays out of the slice
    // compared below.
    std::size_t before = s.Events("active").size();
    s.Frames(1);
    std::vector<std::pair<std::string, bool>> seen;
    auto events = s.Events("active");
    for (std::size_t i = before; i < events.size(); ++i)
      seen.emplace_back(events[i].object, events[i].value.get<bool>());
    std::vector<std::pair<std::string, bool>> want;
    for (std::size_t i = 0; i < c.switches.size(); ++i)
      want.emplace_back("sw" + std::to_string(i), c.switches[i].second);
    // Comparing whole sequences catches a wrong order, a missing switch and an extra one alike.
    EXPECT_EQ(seen, want);
    EXPECT_EQ(s.Text("hud"), "2") << "completion leaves the tally alone";
  }
}

// A level with `boxes` ammo objects named ammo1 upwards and an exit that completion opens. Zero
// boxes is allowed and gives a level that is complete from the start.
json AmmoLevel(int boxes, json extraObjects = json::array()) {
  std::vector<json> objects = {
      Obj("exit", json::array(), {{"active", false}}),
      Obj("hud", json::array({{{"type", "TextLabel"}},
                              {{"type", "AmmoMission"}, {"ObjTrigger", "exit"}}}))};
  for (int i = 1; i <= boxes; ++i)
    objects.push_back(Obj("ammo" + std::to_string(i), json::array(), {{"tag", "Ammo"}}));
  for (const json& o : extraObjects) objects.push_back(o);
  return Scene("level", objects);
}

TEST(MissionCounters, ADestroyedObjectCountsUntilItsFrameEndsADeactivatedOneAtOnce) {
  Stage s({AmmoLevel(2)});
  s.Frames(1);
  s.Object("ammo1").SetActive(false);
  // Destroy only marks the object; it stays findable through the next frame's hooks. That frame
  // still counts one box, and the one after counts none.
  Destroy(s.Object("ammo2"));  // goes at the end of the coming frame
  s.Frames(1);
  EXPECT_FALSE(s.Active("exit")) << "the destroyed box is still there this frame";
  s.Frames(1);
  EXPECT_TRUE(s.Active("exit"));
}

TEST(MissionCounters, CompletionIsNotLatchedAndStopsWhileTaggedObjectsReturn) {
  Stage s({AmmoLevel(1)});
  s.Frames(1);
  s.Object("ammo1").SetActive(false);
  s.Frames(1);
  ASSERT_TRUE(s.Active("exit"));

  // The counter keeps no record of having completed. With the tag still absent it repeats its
  // switches, which undoes what other code does to the target.
  s.Object("exit").SetActive(false);  // another part of the level closes it
  s.Frames(1);
  EXPECT_TRUE(s.Active("exit")) << "switched on again while nothing is left";

  // With a box back, the counter leaves the exit alone: it neither opens it again nor closes it,
  // so the exit stays as set here.
  s.Object("ammo1").SetActive(true);
  s.Object("exit").SetActive(false);
  s.Frames(3);
  EXPECT_FALSE(s.Active("exit")) << "a returning box stops the step";

  // A time scale of zero stops timed waits but not the frame hook, so a box vanishing during a
  // pause still completes the mission.
  Time::SetScale(0);
  s.Object("ammo1").SetActive(false);
  s.Frames(1);
  EXPECT_TRUE(s.Active("exit")) << "the frame hook runs while paused";
}

TEST(MissionCounters, NothingTaggedAtLoadCompletesInTheFirstFrame) {
  // The check is simply whether the tag is absent now. The counter does not have to have seen a
  // tagged object first.
  Stage s({AmmoLevel(0)});
  s.Frames(1);
  EXPECT_EQ(s.Text("hud"), "0");
  EXPECT_TRUE(s.Active("exit"));
}

TEST(MissionCounters, WithoutALabelTheCounterNeverCompletes) {
  // No object is tagged "Ammo", so with a label this level would complete in its first frame. The
  // hook stops at the missing label before it reaches that check.
  Stage s({Scene("level",
                 {Obj("exit", json::array(), {{"active", false}}),
                  Obj("hud", json::array({{{"type", "AmmoMission"}, {"ObjTrigger", "exit"}}}))})});
  s.Frames(5);
  EXPECT_FALSE(s.Active("exit"));
  auto missing = s.Events("missing");
  ASSERT_EQ(missing.size(), 1u) << "reported once";
  EXPECT_NE(missing[0].detail.find("AmmoMission.OnFrame: field text"), std::string::npos)
      << missing[0].detail;
  // Repeats of one fault are folded together: a single event in the log, while the count rises
  // with each of the five frames.
  ASSERT_EQ(s.engine().faultCounts().size(), 1u);
  EXPECT_EQ(s.engine().faultCounts()[0].count, 5) << "met in every frame";
}

TEST(MissionCounters, AMissingTargetStopsTheStepAtThatTarget) {
  // ObjTrigger3 is left unset on purpose, and no "Page" object exists, so the step runs in the
  // first frame. "c" starts active because completion is to switch it off.
  Stage s({Scene("level", {Obj("a", json::array(), {{"active", false}}),
                           Obj("b", json::array(), {{"active", false}}), Obj("c"),
                           Obj("e", json::array(), {{"active", false}}),
                           Obj("hud", json::array({{{"type", "TextLabel"}},
                                                   {{"type", "PageMission"},
                                                    {"ObjTrigger", "a"},
                                                    {"ObjTrigger1", "b"},
                                                    {"ObjTrigger2", "c"},
                                                    {"ObjTrigger4", "e"}}}))})});
  s.Frames(1);
  // Switches made before the gap stay made; nothing is rolled back when the step stops.
  EXPECT_TRUE(s.Active("a"));
  EXPECT_TRUE(s.Active("b"));
  EXPECT_FALSE(s.Active("c"));
  EXPECT_FALSE(s.Active("e")) << "ObjTrigger3 is missing, so ObjTrigger4 is never reached";
}

TEST(MissionCounters, ACounterStartedLateResetsTheTallyAndSharesItWithItsClass) {
  // hud2 is inactive at load, so its start is put off until it is switched on. One ammo box
  // remains throughout, which keeps completion out of the picture.
  Stage s({AmmoLevel(
      1, json::array({Obj("hud2", json::array({{{"type", "TextLabel"}}, {{"type", "AmmoMission"}}}),
                          {{"active", false}})}))});
  s.Frames(1);
  s.Object("hud").SendMessage("SaveCivilian");
  s.Object("hud").SendMessage("SaveCivilian");
  s.Frames(1);
  EXPECT_EQ(s.Text("hud"), "2");
  // Starting hud2 sets the shared tally from 2 to 0, and the first label follows although its own
  // counter did nothing.
  s.Object("hud2").SetActive(true);
  s.Frames(1);
  EXPECT_EQ(s.Text("hud"), "0") << "the late start reset the one class-wide tally";
  // A raise through hud2 shows on both labels, because both counters read the same tally.
  s.Object("hud2").SendMessage("SaveCivilian");
  s.Frames(1);
  EXPECT_EQ(s.Text("hud"), "1");
  EXPECT_EQ(s.Text("hud2"), "1");
}

TEST(MissionCounters, AnInactiveCounterNeitherShowsNorCompletesButKeepsTheTally) {
  Stage s({AmmoLevel(1)});
  s.Frames(1);
  s.Object("hud").SetActive(false);
  // Messages reach an inactive object too, so the tally rises to 1 while the label keeps its old
  // 0.
  s.Object("hud").SendMessage("SaveCivilian");
  s.Object("ammo1").SetActive(false);
  s.Frames(2);
  EXPECT_EQ(s.Text("hud"), "0");
  EXPECT_FALSE(s.Active("exit"));
  // Start runs once per component. A second start here would reset the tally and the label would
  // read 0 instead of 1.
  s.Object("hud").SetActive(true);
  s.Frames(1);
  EXPECT_EQ(s.Text("hud"), "1") << "reactivation does not start it again";
  EXPECT_TRUE(s.Active("exit"));
}

// ---- the three whose completion is a timed sequence ----

json TimedLevel(const std::string& cls, json fields) {
  // The type is set after copying, so `fields` need hold only the references. "o1" starts active
  // and "o0" and "o2" inactive, which lets a test pick a target whose state will visibly change.
  json counter = fields;
  counter["type"] = cls;
  return Scene("level",
               {Obj("msg", json::array(), {{"active", false}}),
                Obj("o0", json::array(), {{"active", false}}), Obj("o1"),
                Obj("o2", json::array(), {{"active", false}}),
                Obj("item", json::array(), {{"tag", cls == "FuseMission" ? "Fuse" : "Objective"}}),
                Obj("hud", json::array({{{"type", "TextLabel"}}, counter}))});
}

TEST(TimedMissions, BooksAndFusesShowTheMessageForThreeSecondsThenSwitchAndGo) {
  struct Case {
    std::string cls;
    json fields;
    std::vector<std::pair<std::string, bool>> after;
  };
  const Case cases[] = {
      {"BookMission", {{"textObj", "msg"}, {"Obj1", "o0"}}, {{"msg", false}, {"o0", true}}},
      {"FuseMission",
       {{"textObj", "msg"}, {"Obj1", "o1"}, {"Obj2", "o2"}},
       {{"msg", false}, {"o1", false}, {"o2", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    Stage s({TimedLevel(c.cls, c.fields)});
    s.Frames(1);
    s.Object("item").SetActive(false);
    s.Frames(1);
    EXPECT_TRUE(s.Active("msg"));
    // 2.9 s and then 0.2 s more fall on either side of the three second wait, so frame rounding
    // cannot blur the result.
    s.Seconds(2.9);
    EXPECT_TRUE(s.Active("msg"));
    EXPECT_TRUE(s.Exists("hud"));
    for (const auto& [id, on] : c.after) {
      // The message is skipped because it was just checked as on; its entry in the list describes
      // the state after the wait.
      if (id == "msg") continue;
      EXPECT_NE(s.Active(id), on) << id;
    }
    s.Seconds(0.2);
    for (const auto& [id, on] : c.after) EXPECT_EQ(s.Active(id), on) << id;
    EXPECT_FALSE(s.Exists("hud")) << "the counter and its label are gone";
  }
}

TEST(TimedMissions, PauseHoldsTheMessageUntilPlayResumes) {
  Stage s({TimedLevel("BookMission", {{"textObj", "msg"}, {"Obj1", "o0"}})});
  s.Frames(1);
  s.Object("item").SetActive(false);
  s.Frames(1);
  // Play time is what counts: 1.0 + 1.9 = 2.9 s leaves the sequence waiting, and another 0.2 s
  // ends it. The ten paused seconds add nothing.
  s.Seconds(1.0);
  Time::SetScale(0);
  s.Seconds(10.0);
  EXPECT_TRUE(s.Active("msg"));
  EXPECT_FALSE(s.Active("o0"));
  Time::SetScale(1);
  s.Seconds(1.9);
  EXPECT_TRUE(s.Exists("hud"));
  s.Seconds(0.2);
  EXPECT_FALSE(s.Exists("hud"));
  EXPECT_TRUE(s.Active("o0"));
}

TEST(TimedMissions, WithoutItsMessageObjectNoSequenceStarts) {
  Stage s({TimedLevel("FuseMission", {{"Obj1", "o1"}, {"Obj2", "o2"}})});
  s.Frames(1);
  s.Object("item").SetActive(false);
  // Four seconds would outlast the three second wait. The sequence needs the message object first,
  // so neither switch happens and the counter is not removed.
  s.Seconds(4.0);
  EXPECT_TRUE(s.Exists("hud"));
  EXPECT_FALSE(s.Active("o2"));
  EXPECT_TRUE(s.Active("o1"));
}

TEST(TimedMissions, TheCanvasSwitchesItsObjectsOnAfterOneAndAHalfSecondsAndStays) {
  // Obj1 is pointed at "o2" because "o1" starts active, which would hide whether it was switched
  // on.
  Stage s({TimedLevel("MissionCanvas", {{"Obj0", "o0"}, {"Obj1", "o2"}})});
  s.Frames(1);
  s.Object("item").SetActive(false);
  s.Frames(1);
  // 1.4 s and then 0.2 s more bracket the wait of one and a half seconds.
  s.Seconds(1.4);
  EXPECT_FALSE(s.Active("o0"));
  EXPECT_FALSE(s.Active("o2"));
  s.Seconds(0.2);
  EXPECT_TRUE(s.Active("o0"));
  EXPECT_TRUE(s.Active("o2"));
  // Each frame without tagged objects starts a further sequence, so their ends follow one another
  // a frame apart. Switching an object off therefore lasts only until the next one ends.
  s.Object("o0").SetActive(false);
  s.Frames(1);
  EXPECT_TRUE(s.Active("o0")) << "a sequence started a frame later switches it on again";
  EXPECT_TRUE(s.Exists("hud"));
}

}  // namespace
}  // namespace fp::test
