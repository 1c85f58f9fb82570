// The smoothed look: the frame-counted window, the limits on the averaged angle, the
// order of the turns and the body's rotation freeze.
#include "camera_fx/smooth_mouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using camera_fx::SmoothMouse;
using nlohmann::json;

json Looker(const std::string& axes, json fields = json::object(), json extra = json::object()) {
  fields["type"] = "SmoothMouse";
  fields["axes"] = axes;
  return Obj("looker", json::array({fields}), extra);
}

Vec3 Facing(Stage& s) { return s.Object("looker").Rotation() * kForward; }
Vec3 YawFacing(float degrees) { return AngleAxis(degrees, kUp) * kForward; }
Vec3 PitchFacing(float degrees) { return AngleAxis(degrees, Vec3(-1, 0, 0)) * kForward; }

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

/// Plays `n` frames one at a time and returns where the looker faced after each.
std::vector<Vec3> FacingsOver(Stage& s, int n) {
  std::vector<Vec3> out;
  for (int i = 0; i < n; ++i) {
    s.Frames(1);
    out.push_back(Facing(s));
  }
  return out;
}

TEST(SmoothMouse, WindowAveragesRecentInputAndTrailsAConstantTurnBy135Degrees) {
  Stage s({Scene("look", {Looker("MouseX")})});
  s.SetAxis("Mouse X", 1);
  std::vector<Vec3> turning = FacingsOver(s, 24);  // the input adds 15 degrees per frame
  // Frame k <= 19: the mean of 15, 30, ..., 15k. Then the last 19 values: 135 behind 15k.
  struct Case {
    int frame;
    float yaw;
  };
  for (Case c : {Case{1, 15}, Case{2, 22.5f}, Case{19, 150}, Case{20, 165}, Case{24, 225}})
    ExpectNear(turning[c.frame - 1], YawFacing(c.yaw), "frame " + std::to_string(c.frame));

  // With the input gone the view keeps turning while old values leave the window, and
  // after 18 frames rests at the accumulated 360 degrees.
  s.SetAxis("Mouse X", 0);
  std::vector<Vec3> settling = FacingsOver(s, 25);
  EXPECT_GT(glm::length(settling[16] - YawFacing(360)), 1e-3) << "still turning after 17 frames";
  ExpectNear(settling[17], YawFacing(360), "at rest after 18 frames");
  ExpectNear(settling[24], YawFacing(360), "and stays");
}

TEST(SmoothMouse, PitchRestsAtItsLimitWhileTheInputKeepsAccumulating) {
  Stage s({Scene("look", {Looker("MouseY")})});
  s.SetAxis("Mouse Y", 1);
  std::vector<Vec3> up = FacingsOver(s, 20);
  ExpectNear(up[5], PitchFacing(52.5f), "frame 6, below the limit");
  for (int k = 7; k <= 20; ++k)
    ExpectNear(up[k - 1], PitchFacing(60), "frame " + std::to_string(k));
  EXPECT_GT(up[0].y, 0) << "positive input tilts the view up";

  // The accumulated 300 degrees hold the average above the limit for a while.
  s.SetAxis("Mouse Y", -1);
  std::vector<Vec3> back = FacingsOver(s, 40);
  for (int k = 0; k < 10; ++k)
    ExpectNear(back[k], PitchFacing(60), "pulled back " + std::to_string(k + 1));
  EXPECT_LT(back[39].y, std::sin(glm::radians(60.0f)) - 1e-3) << "the average fell below the limit";
}

TEST(SmoothMouse, ClampAngleTakesTheSignedRemainderThenTheLimits) {
  struct Case {
    float angle, min, max, want;
  };
  for (Case c : {Case{-370, -360, 360, -10}, Case{370, -360, 360, 10}, Case{725, -360, 360, 5},
                 Case{370, -60, 60, 10}, Case{100, -60, 60, 60}, Case{-100, -60, 60, -60},
                 Case{-725, -360, 360, -5}})
    EXPECT_FLOAT_EQ(SmoothMouse::ClampAngle(c.angle, c.min, c.max), c.want)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST(SmoothMouse, YawTurnsAboutTheStartingUpAndPitchAboutTheYawedSide) {
  // Starting turned 90 degrees right; one frame of input adds 30 of yaw and 30 of pitch.
  Stage s({Scene("look", {Looker("MouseXAndY", json::object(), {{"rotation", {0, 90, 0}}})})});
  s.SetAxis("Mouse X", 2);
  s.SetAxis("Mouse Y", 2);
  s.Frames(1);
  const float c30 = std::cos(glm::radians(30.0f));
  ExpectNear(Facing(s),
             Vec3(c30 * std::sin(glm::radians(120.0f)), 0.5f, c30 * std::cos(glm::radians(120.0f))),
             "heading 120, raised 30");
}

TEST(SmoothMouse, AWindowBoundOfOneOrLessLooksWithoutSmoothingInsteadOfTurningToNaN) {
  for (float bound : {2.0f, 1.0f, 0.0f, -3.0f}) {
    Stage s({Scene("look", {Looker("MouseXAndY", {{"frameCounter", bound}})})});
    s.SetAxis("Mouse X", 1);
    std::vector<Vec3> f = FacingsOver(s, 30);
    const std::string what = "frameCounter " + std::to_string(bound);
    ExpectNear(f[0], YawFacing(15), what);
    ExpectNear(f[1], YawFacing(30), what);
    ExpectNear(f[29], YawFacing(450), what);
    EXPECT_FALSE(std::isnan(s.Object("looker").LocalRotation().w)) << what;
  }
}

TEST(SmoothMouse, FreezesTheRotationOfItsBodyOnStart) {
  Stage s({Scene("look",
                 {Obj("body", json::array({{{"type", "RigidBody"}}, {{"type", "SmoothMouse"}}})),
                  Looker("MouseX")})});
  EXPECT_FALSE(s.Get<RigidBody>("body").freezeRotation());
  s.Frames(1);
  EXPECT_TRUE(s.Get<RigidBody>("body").freezeRotation());
  EXPECT_EQ(s.Count("missing"), 0) << "a looker without a body is fine";
}

}  // namespace
}  // namespace fp::test

namespace fp::test {
namespace {

TEST(SmoothMouse, AnOutsideTurnBecomesTheNewRestPose) {
  Stage s({Scene("a", {Looker("MouseX", json::object(), {{"rotation", {0, 30, 0}}})})});
  s.Frames(2);
  s.Object("looker").SetLocalRotation(Euler(0, 90, 0));  // a script aims the body
  s.Frames(3);
  ExpectNear(Facing(s), YawFacing(90), "kept, not snapped back to 30");
  s.SetAxis("Mouse X", 1);
  s.Frames(1);
  s.SetAxis("Mouse X", 0);
  s.Frames(40);
  ExpectNear(Facing(s), YawFacing(105), "the look goes on from the new pose");
}

}  // namespace
}  // namespace fp::test
