// The simple movers and their clocks: the rotator's fixed angle per frame, the bob on
// the game clock, and the follower's fixed height after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Places small movers in one-scene stages, steps frames and compares positions or facing
// directions with values worked out by hand. The game clock's scale is set to 0 in some cases to
// tell movers that count frames from those that read game time. Frames last a sixtieth of a second
// unless a length is passed. Vector results are compared to within 1e-4, because rotations leave
// small rounding errors.
void ExpectNear(Vec3 got, Vec3 want, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST(Rotator, TurnsItsFixedAnglePerFrameEvenWhilePaused) {
  Stage s({Scene("spin", {Obj("prop", json::array({{{"type", "Rotator"},
                                                    {"yForceDirection", 1},
                                                    {"speedMultiplier", 90}}}))})});
  // Stopping the clock shows that the turn uses neither game time nor frame length: direction 1
  // times multiplier 90 is 90 degrees for each frame played, so the four frames below add up to a
  // full circle.
  Time::SetScale(0);
  s.Frames(1);
  ExpectNear(s.Object("prop").Forward(), kRight, "a quarter turn right");
  s.Frames(1, 1.0f / 30);
  ExpectNear(s.Object("prop").Forward(), -kForward, "the same step at any frame length");
  s.Frames(2);
  ExpectNear(s.Object("prop").Forward(), kForward);
}

TEST(Rotator, TurnsAboutItsOwnAxesOrTheWorldAxes) {
  // Rolled a quarter turn about z, its own up points along world -x.
  for (bool world : {false, true}) {
    Stage s({Scene("spin", {Obj("prop",
                                json::array({{{"type", "Rotator"},
                                              {"yForceDirection", 1},
                                              {"speedMultiplier", 90},
                                              {"worldPivote", world}}}),
                                {{"rotation", {0, 0, 90}}})})});
    s.Frames(1);
    // About the world's up, forward swings to the right. About the object's own up, which points
    // along -x here, the same quarter turn carries forward to world up.
    ExpectNear(s.Object("prop").Forward(), world ? kRight : kUp, world ? "world" : "own");
  }
}

TEST(UpDown, BobsOneUnitAboutItsStartHeightOnTheSharedGameClock) {
  auto prop = [](const std::string& id, bool active) {
    // The maxSpeed of 7 is there to show that it has no influence: the speed checked below is 3
    // radians per second.
    return Obj(id, json::array({{{"type", "UpDown"}, {"maxSpeed", 7}}}),
               {{"position", {2, 5, 3}}, {"active", active}});
  };
  Stage s({Scene("bob", {prop("prop", true), prop("late", false)})});
  Time::SetScale(0);
  s.Frames(5);
  ExpectNear(s.Object("prop").Position(), {2, 5, 3}, "at game time 0 it stands at its start");

  Time::SetScale(1);
  s.Frames(30);
  // Thirty frames are half a second, or 1.5 radians, so the height is 5 + sin(1.5), about 5.997.
  EXPECT_NEAR(s.Object("prop").Position().y, 5 + std::sin(0.5f * 3), 1e-4)
      << "3 radians per second, whatever the level held";

  s.Object("late").SetActive(true);
  float low = 5, high = 5;
  // A full swing takes 2π/3 seconds, about 126 frames, so 130 frames pass both extremes. At 0.05
  // radians per frame the nearest sample misses a peak by well under the 0.01 allowed.
  for (int i = 0; i < 130; ++i) {
    s.Frames(1);
    const float y = s.Object("prop").Position().y;
    low = std::min(low, y);
    high = std::max(high, y);
    EXPECT_FLOAT_EQ(s.Object("late").Position().y, y) << "in step with one started later";
  }
  EXPECT_GE(low, 4 - 1e-5);
  EXPECT_LT(low, 4.01f);
  EXPECT_LE(high, 6 + 1e-5);
  EXPECT_GT(high, 5.99f);

  s.Object("prop").SetPosition({7, 100, -1});
  s.Frames(1);
  const Vec3 p = s.Object("prop").Position();
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.z, -1);
  EXPECT_LE(p.y, 6 + 1e-5) << "vertical motion given to it is overwritten";
}

TEST(CameraFollow, FollowsTheTargetsFinalPositionOfEachFrameAtItsOwnHeight) {
  // The follower comes first in the scene; the target walks in its per-frame hook.
  Stage s({Scene("follow",
                 {Obj("eye", json::array({{{"type", "CameraFollow"}, {"Target", "target"}}}),
                      {{"position", {0, 30, 0}}}),
                  Obj("goal", json::array(), {{"position", {20, 0, 20}}}),
                  Obj("target", json::array({{{"type", "CharacterController"}},
                                             {{"type", "WPWalk"}, {"waypoint", {"goal"}}}}))})});
  for (int i = 0; i < 20; ++i) {
    // The target climbs a hill as it goes.
    SceneObject target = s.Object("target");
    // Twenty climbs of 0.5 lift the target by 10 units, which would show in the eye's height if
    // the follower copied y.
    target.SetPosition(target.Position() + Vec3(0, 0.5f, 0));
    s.Frames(1);
    const Vec3 t = target.Position(), eye = s.Object("eye").Position();
    // Exact equality needs the follower to move after the target has walked; copying earlier in
    // the frame would leave it one step behind.
    EXPECT_EQ(eye.x, t.x);
    EXPECT_EQ(eye.z, t.z);
    EXPECT_EQ(eye.y, 30);
  }
  // Without this the loop would also pass if the target never walked.
  EXPECT_GT(s.Object("eye").Position().x, 0);
}

}  // namespace
}  // namespace fp::test
