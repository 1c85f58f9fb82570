// Timed text triggers: how each member fires, what it leaves behind, and how the
// sequences of a held "Use" overlap.
#include <gtest/gtest.h>

#include "tests/triggers/trigger_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Builds one-trigger levels and checks when the trigger's text appears, when it goes and what is
// left of the scene. Each test loads a level into a Stage, runs one frame so the start hooks take
// effect, then calls the trigger hooks by hand and steps time in 0.02 s frames. A firing shows the
// text and starts a wait as an engine sequence; the end of that wait hides or removes objects.
// Time moves only when frames are run, so the moments checked lie about 0.1 s or less either side
// of a wait's end.
json TextLevel(const std::string& type, json fields, bool noteActive = true) {
  // The note starts switched on by default so that a hide at start can be seen. Tests whose
  // component leaves the note as authored pass false instead.
  fields["textObject"] = "note";
  return Scene("level", {Volume("trigger", {Comp(type, fields)}), Body("player", "Player"),
                         Body("zombie", "Enemy"),
                         Obj("note", json::array({Comp("TextLabel")}), {{"active", noteActive}})});
}

TEST(TextTriggers, EachMemberFiresAndEndsAsItsRoleSays) {
  // One row per component: who can fire it, whether it hides the note at start, and what is left
  // once the wait is over.
  struct Member {
    const char* type;
    FiredBy firedBy;
    bool hidesOnStart;
    bool textRemains, textShownAtEnd, triggerRemains;
  };
  for (const Member& m :
       {Member{"TextTriggerNew1", FiredBy::PlayerEnters, true, false, false, false},
        Member{"TextTriggerNew2", FiredBy::PlayerHoldsUse, true, true, false, true},
        Member{"TextTriggerNew3", FiredBy::PlayerHoldsUse, false, false, false, false},
        Member{"TextTriggerNew3a", FiredBy::AnyBodyEnters, true, false, false, false},
        Member{"NoTimeTextTrigger", FiredBy::PlayerEnters, true, true, true, true}}) {
    SCOPED_TRACE(m.type);
    const bool timed = std::string(m.type) != "NoTimeTextTrigger";
    Stage s({TextLevel(m.type, timed ? json{{"waitTime", 2}} : json::object())});
    s.Frames(1);
    EXPECT_EQ(s.Active("note"), !m.hidesOnStart);
    // TextTriggerNew3 leaves the note showing at start, so it is switched off here; from now on a
    // visible note means a firing, whichever member is under test.
    s.Object("note").SetActive(false);

    if (m.firedBy != FiredBy::AnyBodyEnters) {
      // The wrong body makes a full attempt, with "Use" held where the member needs it, so only
      // its tag can be what stops it.
      Fire(s, m.firedBy, "trigger", "zombie");
      Stay(s, "trigger", "player");  // inside without "Use"
      EXPECT_FALSE(s.Active("note")) << "only the player fires it";
    }
    const std::string body = m.firedBy == FiredBy::AnyBodyEnters ? "zombie" : "player";
    Fire(s, m.firedBy, "trigger", body);
    EXPECT_TRUE(s.Active("note"));
    Steps(s, 1.0);
    // Fired again 1.0 s into a 2 s wait. If that restarted the wait, the text would last until 3.0
    // s and the checks at 2.1 s would fail.
    if (s.Exists("trigger"))
      Fire(s, m.firedBy, "trigger", body);  // a second firing does not lengthen it
    Steps(s, 0.9);
    EXPECT_TRUE(s.Active("note")) << "1.9 s after the first firing";
    Steps(s, 0.2);
    EXPECT_EQ(s.Exists("note"), m.textRemains);
    // The note's state can be asked for only where the note itself survives.
    if (m.textRemains) {
      EXPECT_EQ(s.Active("note"), m.textShownAtEnd);
    }
    EXPECT_EQ(s.Exists("trigger"), m.triggerRemains);
  }
}

TEST(TextTriggers, HeldUseStartsAWaitEveryStepAndTheFirstToEndRemovesTheTrigger) {
  Stage s({TextLevel("TextTriggerNew3", {{"waitTime", 1}}, false)});
  s.Frames(1);
  s.Hold("Use");
  // Each pass starts one more wait and plays 0.02 s, so 25 passes take 0.5 s, less than the 1 s
  // wait, and none has ended when they are counted.
  for (int step = 0; step < 25; ++step) {
    Stay(s, "trigger", "player");
    s.Frames(1, kStep);
  }
  s.Release("Use");
  EXPECT_EQ(s.engine().sequences().running(), 25u);
  Steps(s, 0.46);
  EXPECT_TRUE(s.Active("note")) << "0.96 s after the first held step";
  // Now 53 frames, or 1.06 s, have passed since the first step. The last wait began at 0.48 s and
  // would run to about 1.48 s by itself, so a count of zero means it was cut short.
  Steps(s, 0.1);
  EXPECT_FALSE(s.Exists("note"));
  EXPECT_FALSE(s.Exists("trigger"));
  EXPECT_EQ(s.engine().sequences().running(), 0u) << "the others ended with the trigger";
}

TEST(TextTriggers, UseHeldLongerThanTheWaitFlickersTheTextAndItGoesOutSoonAfterRelease) {
  Stage s({TextLevel("TextTriggerNew2", {{"waitTime", 1}})});
  s.Frames(1);
  s.Hold("Use");
  for (int step = 0; step < 75; ++step) {  // 1.5 s inside with "Use" held
    Stay(s, "trigger", "player");
    // Checked between the hook and the frame: the hook has just shown the note, and the frame that
    // follows may hide it again when an older wait ends.
    EXPECT_TRUE(s.Active("note"));
    s.Frames(1, kStep);
  }
  s.Release("Use");
  int offs = 0;
  for (const auto& e : s.Events("active", "note")) offs += e.detail == "note off";
  // A wait begun at step k ends about 50 steps later, so roughly steps 50 to 74 each hide the
  // note, some 25 times; 20 leaves a margin.
  EXPECT_GE(offs, 20) << "the waits of the early steps end while \"Use\" is still held";
  s.Frames(3, kStep);
  EXPECT_FALSE(s.Active("note")) << "out at the next end of a wait";
  EXPECT_TRUE(s.Exists("trigger"));
}

TEST(TextTriggers, TimedTextShowsAfterItsOwnWaitAndHidesAfterTheOther) {
  struct Case {
    int waitTimeText, waitTime;
    bool shownAt0_5, shownAt1_5, shownAt2_5;
  };
  // Both waits count from the firing. With 1 and 2 the note shows from 1 s to 2 s; run one after
  // the other they would keep it until 3 s, and the check at 2.5 s would fail. With 2 and 1 the
  // hide comes first and finds nothing to hide.
  for (const Case& c : {Case{1, 2, false, true, false}, Case{2, 1, false, false, true}}) {
    SCOPED_TRACE("text after " + std::to_string(c.waitTimeText) + " s, hidden after " +
                 std::to_string(c.waitTime) + " s");
    Stage s({TextLevel("TextTriggerNew3TimeText",
                       {{"waitTime", c.waitTime}, {"waitTimeText", c.waitTimeText}}, false)});
    s.Frames(1);
    Fire(s, FiredBy::PlayerHoldsUse, "trigger", "player");
    EXPECT_FALSE(s.Active("note")) << "not shown at once";
    Steps(s, 0.5);
    EXPECT_EQ(s.Active("note"), c.shownAt0_5);
    Steps(s, 1.0);
    EXPECT_EQ(s.Active("note"), c.shownAt1_5);
    Steps(s, 1.0);
    EXPECT_EQ(s.Active("note"), c.shownAt2_5) << "shown too late, it stays until the next hide";
    EXPECT_TRUE(s.Exists("trigger"));
  }
}

TEST(EndObjectiveTrigger, OneTapSwapsDoorAndSwitchAfterTheWaitEvenWithThePlayerGone) {
  Stage s({Scene("level",
                 {Volume("objective", {Comp("EndObjectiveTrigger", {{"textObject", "working"},
                                                                    {"textObject1", "hint"},
                                                                    {"waitTime", 3},
                                                                    {"DoorLocked", "lockedDoor"},
                                                                    {"DoorUnlocked", "openDoor"},
                                                                    {"SwitchOff", "switchOff"},
                                                                    {"SwitchOn", "switchOn"},
                                                                    {"SoundObj", "hum"}})}),
                  Body("player", "Player"), Thing("working"), Thing("hint"), Thing("lockedDoor"),
                  Thing("openDoor", false), Thing("switchOff"), Thing("switchOn", false),
                  Thing("hum", false)})});
  s.Frames(1);
  EXPECT_FALSE(s.Active("working"));
  // A single tap, with no further Stay calls, so the wait has to finish without the player inside.
  Fire(s, FiredBy::PlayerHoldsUse, "objective", "player");
  EXPECT_TRUE(s.Active("working"));
  EXPECT_FALSE(s.Active("hint"));
  EXPECT_TRUE(s.Active("hum"));

  Steps(s, 1.0);
  Time::SetScale(0);  // paused time does not count toward the wait
  // These 300 frames last longer than the whole 3 s wait, so a wait that counted real time would
  // have swapped the door by the next check.
  s.Frames(300);
  Time::SetScale(1);
  Steps(s, 1.9);
  EXPECT_TRUE(s.Active("lockedDoor")) << "2.9 s of play after the tap";
  // Remembers how many switches are already traced, so that the list below holds only those made
  // when the wait ends.
  const std::size_t before = s.Events("active").size();
  Steps(s, 0.2);
  std::vector<std::string> order;
  for (std::size_t i = before; i < s.Events("active").size(); ++i)
    order.push_back(s.Events("active")[i].detail);
  EXPECT_EQ(order, (std::vector<std::string>{"working off", "lockedDoor off", "openDoor on",
                                             "switchOff off", "switchOn on"}));
  EXPECT_FALSE(s.Exists("objective"));
  EXPECT_TRUE(s.Active("hum")) << "the sound object is never switched off";
  EXPECT_FALSE(s.Active("hint"));
}

}  // namespace
}  // namespace fp::test
