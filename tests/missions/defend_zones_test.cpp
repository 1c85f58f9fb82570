// Defend zones: countdowns in whole seconds that run while the player is away (or,
// for the truck timer, inside), and what happens at zero.
#include "missions/defend_zones.h"

#include <gtest/gtest.h>

#include "tests/missions/mission_stage.h"

namespace fp::test {
namespace {

using missions::DefendTruckMission;
using nlohmann::json;

// Drives the zone classes through their whole cycle and reads the results off the scene. ZoneLevel
// wires one zone to a label, a warning and a lost object, with entries in `fields` replacing the
// defaults, even by null. A Stage runs that level, Touch reports the player or a stray body
// crossing the volume, and frames or seconds then let the countdown act. A frame runs before a
// crossing is reported, and the countdown itself is judged by the label text and by which objects
// are active.
json ZoneLevel(const std::string& cls, json fields = json::object()) {
  json zone = {
      {"type", cls}, {"countdownText", "label"}, {"ObjTrigger", "lost"}, {"TextObj", "warning"}};
  for (auto it = fields.begin(); it != fields.end(); ++it) zone[it.key()] = it.value();
  return Scene("level",
               {PlayerBody(), Obj("stray", json::array({{{"type", "BoxCollider"}}})),
                Obj("label", json::array({{{"type", "TextLabel"}}})),
                Obj("lost", json::array(), {{"active", false}}),
                Obj("warning", json::array(), {{"active", false}}),
                Obj("zone", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, zone}))});
}

TEST(DefendZones, EachShowsItsPrefixAndStartValueUntilThePlayerMoves) {
  const std::pair<std::string, std::string> cases[] = {
      {"DefendAmmoMission", "Get back to the Ammo Supply = 6"},
      {"DefendCiviliansMission", "Get back to the Civilians = 6"},
      {"DefendFoodMission", "Get back to the Food Supply = 6"},
      {"DefendTruckMission", "Get back to the truck = 6"},
      {"DefendTruckTimer", "Time Left = 120"},
  };
  for (const auto& [cls, text] : cases) {
    SCOPED_TRACE(cls);
    Stage s({ZoneLevel(cls)});
    // No crossing is reported here, so three seconds must cost nothing, whichever side of the
    // volume counts as away.
    s.Seconds(3);
    EXPECT_EQ(s.Text("label"), text);
    EXPECT_FALSE(s.Active("warning"));
  }
}

TEST(DefendZones, AwayFromTheTruckTheTimeRunsDownAndHoldsAtZero) {
  Stage s({ZoneLevel("DefendTruckMission")});
  s.Frames(1);
  Touch(s, "zone", TriggerEvent::Leave);
  EXPECT_TRUE(s.Active("warning"));
  for (int shown = 6; shown >= 1; --shown) {
    // Readings fall half a second from each tick, so frame rounding cannot change them: 6 is read
    // at 0.5 s, 5 at 1.5 s and 1 at 5.5 s.
    s.Seconds(shown == 6 ? 0.5 : 1.0);
    EXPECT_EQ(s.Text("label"), "Get back to the truck = " + std::to_string(shown));
  }
  // Single frames find the exact one in which the time reaches zero. The frame hook has already
  // run by then, so the label still says 1 and the loss shows one frame later.
  const auto& zone = s.Get<DefendTruckMission>("zone");
  while (zone.timeLeft > 0) s.Frames(1);
  EXPECT_FALSE(s.Active("lost")) << "the last second comes off after the frame hooks";
  EXPECT_EQ(s.Text("label"), "Get back to the truck = 1");
  s.Frames(1);
  EXPECT_TRUE(s.Active("lost"));
  EXPECT_EQ(s.Text("label"), "Get back to the truck = 0");
  s.Seconds(3);
  EXPECT_EQ(zone.timeLeft, 0) << "held at zero";
  // Switching the object off by hand shows that the zero check acts again in a later frame instead
  // of firing once.
  s.Object("lost").SetActive(false);
  s.Frames(1);
  EXPECT_TRUE(s.Active("lost")) << "switched on again each frame";
}

TEST(DefendZones, ComingBackPutsTheTimeBackToSixWhateverTheStartValue) {
  Stage s({ZoneLevel("DefendFoodMission", {{"timeLeft", 10}})});
  s.Frames(1);
  Touch(s, "zone", TriggerEvent::Leave);
  // Four whole seconds fit into 4.5, so the custom start of 10 has come down to 6.
  s.Seconds(4.5);
  EXPECT_EQ(s.Text("label"), "Get back to the Food Supply = 6") << "10 for the first departure";
  Touch(s, "zone", TriggerEvent::Enter);
  EXPECT_FALSE(s.Active("warning"));
  // No frame has run since the entry, so the bare number was written by the entry itself. The
  // frame hook puts the prefix back later.
  EXPECT_EQ(s.Text("label"), "6");
  s.Seconds(3);
  EXPECT_EQ(s.Text("label"), "Get back to the Food Supply = 6") << "no countdown inside";
  Touch(s, "zone", TriggerEvent::Leave);
  s.Seconds(1.5);
  EXPECT_EQ(s.Text("label"), "Get back to the Food Supply = 5");
}

TEST(DefendZones, OnlyThePlayerMovesTheCountdownAndEachDepartureAddsOne) {
  Stage s({ZoneLevel("DefendAmmoMission")});
  s.Frames(1);
  // The stray body has a collider but not the player's tag, so its departure must start nothing.
  Touch(s, "zone", TriggerEvent::Leave, "stray");
  s.Seconds(2);
  EXPECT_EQ(s.Text("label"), "Get back to the Ammo Supply = 6");
  EXPECT_FALSE(s.Active("warning"));
  Touch(s, "zone", TriggerEvent::Leave);
  // A second departure without a return starts another countdown beside the first. After 2.5 s
  // both have ticked twice, 6 - 4 = 2.
  Touch(s, "zone", TriggerEvent::Leave);
  s.Seconds(2.5);
  EXPECT_EQ(s.Text("label"), "Get back to the Ammo Supply = 2") << "two countdowns, 2 a second";
  // A stray entering must not stop the countdowns or reset the time. One more tick from both takes
  // 2 down to 0.
  Touch(s, "zone", TriggerEvent::Enter, "stray");
  s.Seconds(1.0);
  EXPECT_EQ(s.Text("label"), "Get back to the Ammo Supply = 0");
}

TEST(DefendZones, PauseFreezesTheCountdown) {
  Stage s({ZoneLevel("DefendCiviliansMission")});
  s.Frames(1);
  Touch(s, "zone", TriggerEvent::Leave);
  s.Seconds(2.5);
  // The pause falls half a second into the third second. Ten paused seconds leave 4 on the label,
  // and one more second of play brings it to 3.
  Time::SetScale(0);
  s.Seconds(10);
  EXPECT_EQ(s.Text("label"), "Get back to the Civilians = 4");
  Time::SetScale(1);
  s.Seconds(1);
  EXPECT_EQ(s.Text("label"), "Get back to the Civilians = 3");
}

TEST(DefendZones, AStartValueOfZeroIsLostAtOnce) {
  // A negative start counts as run out as well. No crossing is needed, and the label shows the raw
  // -2 without clamping it.
  Stage s({ZoneLevel("DefendTruckMission", {{"timeLeft", -2}})});
  s.Frames(1);
  EXPECT_TRUE(s.Active("lost"));
  EXPECT_EQ(s.Text("label"), "Get back to the truck = -2");
}

TEST(DefendZones, TheTruckTimerRunsOnlyInsideAndLosesTheSecondInProgress) {
  Stage s({ZoneLevel("DefendTruckTimer")});
  s.Frames(1);
  Touch(s, "zone", TriggerEvent::Enter);
  EXPECT_TRUE(s.Active("warning"));
  s.Seconds(2.5);
  // Leaving drops the unfinished half second. Two visits of 2.5 s therefore cost 2 + 2 seconds,
  // 120 to 116, where one unbroken stay of 5 s would cost 5.
  Touch(s, "zone", TriggerEvent::Leave);
  EXPECT_FALSE(s.Active("warning"));
  s.Seconds(3);
  EXPECT_EQ(s.Text("label"), "Time Left = 118") << "paused outside, not reset";
  Touch(s, "zone", TriggerEvent::Enter);
  s.Seconds(2.5);
  Touch(s, "zone", TriggerEvent::Leave);
  s.Frames(1);
  EXPECT_EQ(s.Text("label"), "Time Left = 116");
}

TEST(DefendZones, MissingReferencesStopTheirHooks) {
  // The departure hook reaches for the warning before it starts the countdown, so a null warning
  // leaves the time at 1 even after two seconds.
  Stage s({ZoneLevel("DefendTruckMission", {{"TextObj", nullptr}, {"timeLeft", 1}})});
  s.Frames(1);
  Touch(s, "zone", TriggerEvent::Leave);
  s.Seconds(2);
  EXPECT_EQ(s.Text("label"), "Get back to the truck = 1")
      << "without a warning no countdown starts";

  Stage t({ZoneLevel("DefendTruckMission", {{"countdownText", nullptr}, {"timeLeft", 0}})});
  // The frame hook needs the label before it gets to the zero check. With a null label even a
  // start value of 0 loses nothing.
  t.Frames(3);
  EXPECT_FALSE(t.Active("lost")) << "without a label the time never runs out";
}

}  // namespace
}  // namespace fp::test
