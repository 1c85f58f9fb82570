// Doors: the locked notice and its overlapping timers, toggles, and the swing.
#include <gtest/gtest.h>

#include <cmath>

#include "interaction/door_script.h"
#include "kit/player.h"
#include "tests/interaction/interaction_stage.h"

namespace fp::test {
namespace {

using interaction::DoorScript;
using nlohmann::json;

TEST(Door, LockedDoorRefusesAndEachTryShowsTheNoticeForTwoSecondsFromItsOwnStart) {
  Stage s({Level(DoorProp("door", {{"isLocked", true}, {"doorName", "cellar"}}))});
  s.Frames(1);
  auto& door = s.Get<DoorScript>("door");
  door.ChangeDoorState();  // at 0 s
  EXPECT_TRUE(s.Active("doorNotice"));
  EXPECT_EQ(Plays(s, "rattle"), 1);
  s.Seconds(1.5);
  door.ChangeDoorState();  // at 1.5 s, while the first notice still shows
  EXPECT_EQ(Plays(s, "rattle"), 2);
  // At 1/60 s a frame, 28 frames bring the clock to about 1.97 s and the next three to about 2.02
  // s. That is past the end of the first try's two seconds but well short of 3.5 s, where the
  // second try's end.
  s.Frames(28);
  EXPECT_TRUE(s.Active("doorNotice")) << "just before 2 s";
  s.Frames(3);
  EXPECT_FALSE(s.Active("doorNotice"))
      << "the first try's timer hides it, the second's notwithstanding";
  // Carries the clock past 3.5 s, so the checks below see the door after both timers have run out.
  s.Seconds(2);
  EXPECT_FALSE(door.open);
  EXPECT_FLOAT_EQ(Yaw(s.Object("door")), 0.0f);
  EXPECT_EQ(Plays(s, "creak"), 0);
}

TEST(Door, TheNoticeWaitsOutAPauseAndTheDoorStandsStill) {
  Stage s({Level(DoorProp("door", {{"isLocked", true}}))});
  s.Frames(1);
  s.Get<DoorScript>("door").ChangeDoorState();
  // Setting the field directly goes round the lock and leaves a swing pending. Without it the yaw
  // check below would hold even if the pause did not stop the door.
  s.Get<DoorScript>("door").open = true;
  Time::SetScale(0);
  s.Seconds(5);
  EXPECT_TRUE(s.Active("doorNotice"));
  EXPECT_FLOAT_EQ(Yaw(s.Object("door")), 0.0f);
  Time::SetScale(1);
  // The five paused seconds count for nothing, so the notice still needs its full two seconds at
  // normal scale.
  s.Seconds(2.1);
  EXPECT_FALSE(s.Active("doorNotice"));
}

TEST(Door, AToggleWithTheKeyHeldOpensAndHidesTheNoticeAtOnce) {
  Stage s({Level(DoorProp("door", {{"isLocked", true}, {"doorName", "cellar"}}))});
  s.Frames(1);
  auto& door = s.Get<DoorScript>("door");
  door.ChangeDoorState();
  ASSERT_TRUE(s.Active("doorNotice"));
  s.Get<kit::Player>("player").addKey("cellar");
  door.ChangeDoorState();
  EXPECT_FALSE(s.Active("doorNotice"));
  EXPECT_TRUE(door.open);
  EXPECT_EQ(Plays(s, "creak"), 1);
  door.ChangeDoorState();
  EXPECT_FALSE(door.open) << "the door stays locked: the held key closes it too";
  EXPECT_EQ(Plays(s, "creak"), 2);
  EXPECT_TRUE(s.Events("missing").empty());
}

TEST(Door, SwingsAFractionOfTheRemainingTurnEachFrameAndTurnsBackMidSwing) {
  Stage s({Level(DoorProp("door"))});
  s.Frames(1);
  auto& door = s.Get<DoorScript>("door");
  door.ChangeDoorState();
  ASSERT_TRUE(door.open);
  s.Frames(1);
  // smooth 2 × 1/60 s = 1/30 of the 90-degree turn.
  EXPECT_NEAR(Yaw(s.Object("door")), 3.0f, 1e-3f);
  // The steps shrink as the door nears its target: 3 degrees first, then 87 / 30 = 2.9, and so on.
  // After 600 more frames the remainder is far below the 0.01 tolerance, though a swing of this
  // kind only approaches 90.
  float last = 3.0f;
  for (int i = 0; i < 600; ++i) {
    s.Frames(1);
    const float yaw = Yaw(s.Object("door"));
    ASSERT_GE(yaw, last - 1e-4f) << "frame " << i;
    ASSERT_LE(yaw, 90.0f + 1e-3f) << "frame " << i;
    last = yaw;
  }
  EXPECT_NEAR(last, 90.0f, 0.01f);

  door.ChangeDoorState();
  // Thirty closing frames leave 90 × (29/30)^30, about 32.5 degrees, which lies well inside the
  // bounds below. Reopening from there must add about 57.5 / 30 = 1.9 degrees in one frame, not
  // restart from 0.
  s.Frames(30);
  const float midway = Yaw(s.Object("door"));
  ASSERT_GT(midway, 10.0f);
  ASSERT_LT(midway, 80.0f);
  door.ChangeDoorState();  // open again from where it is
  s.Frames(1);
  EXPECT_NEAR(Yaw(s.Object("door")), midway + (90.0f - midway) / 30.0f, 1e-2f);
}

TEST(Door, TheSwingLevelsAPivotPlacedTilted) {
  // With smooth 60 a 1/60 s frame covers the whole remaining turn, so the closed pose is reached
  // at once. That pose is pure yaw, so the placed pitch of 10 and roll of 5 are lost.
  Stage s({Level(
      DoorProp("door", {{"doorCloseAngle", 20}, {"smooth", 60}}, {{"rotation", {10, 0, 5}}}))});
  s.Frames(2);
  const Quat upright = Euler(0, 20, 0);
  // A quaternion and its negation are the same rotation, hence the absolute value: 1 means equal,
  // whichever sign came out.
  EXPECT_NEAR(std::abs(glm::dot(s.Object("door").LocalRotation(), upright)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace fp::test
