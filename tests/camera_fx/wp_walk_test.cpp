// The patrol walker: arrival within half a unit on its own ground plane, waits counted
// in game time, the end of the route, and faults of the level data.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Sets up a walker and its waypoints as level data, plays frames and checks where the walker
// stands. Point and Walker build the JSON objects, and At reads the position back from the running
// stage. Frames last a sixtieth of a second, so at 3 units per second a step is 0.05 units, and
// the frame counts in the cases follow from that. A waypoint placed 0.2 units from the start
// counts as reached in the first frame, which lets a case begin with the wait or the end of the
// route.
json Point(const std::string& id, Vec3 p) {
  return Obj(id, json::array(), {{"position", {p.x, p.y, p.z}}});
}

// The type and route are written after the caller's fields and so override them. Passing false for
// the controller leaves out the component the walker needs to move.
json Walker(json route, json fields = json::object(), Vec3 at = Vec3(0), bool controller = true,
            json extra = json::object()) {
  fields["type"] = "WPWalk";
  fields["waypoint"] = std::move(route);
  json comps = json::array();
  if (controller) comps.push_back({{"type", "CharacterController"}});
  comps.push_back(fields);
  extra["position"] = {at.x, at.y, at.z};
  return Obj("walker", comps, extra);
}

Vec3 At(Stage& s) { return s.Object("walker").Position(); }

TEST(WPWalk, WalksStraightAtTheWaypointOnItsOwnHeightAndStopsHalfAUnitShort) {
  // The waypoint floats high above; the walker starts facing away from it.
  Stage s({Scene("walk", {Point("wp", {0, 10, 10}), Walker({"wp"}, {{"loop", false}}, {0, 1, 0},
                                                           true, {{"rotation", {0, 180, 0}}})})});
  s.Frames(1);
  EXPECT_NEAR(At(s).z, 0.05f, 1e-5) << "3 units per second at 60 frames per second";
  EXPECT_LT(s.Object("walker").Forward().z, 0) << "the turn only follows the walk";

  s.Frames(299);
  const Vec3 stopped = At(s);
  const float left = 10 - stopped.z;
  EXPECT_LT(left, 0.5f);
  // Steps of 0.05 mean the first distance under 0.5 is at least 0.45; the bound leaves a little
  // room for rounding. A distance that included height could never get there, as the waypoint
  // hangs 9 units above the walker.
  EXPECT_GT(left, 0.449f) << "arrived once less than half a unit away, not at the point";
  EXPECT_EQ(stopped.y, 1.0f);
  EXPECT_EQ(stopped.x, 0.0f);
  EXPECT_GT(s.Object("walker").Forward().z, 0.999f) << "turned toward the waypoint";

  s.Frames(300);
  EXPECT_EQ(At(s), stopped) << "past its last waypoint without loop it stays for good";
}

TEST(WPWalk, APatrolMessagePastTheLastWaypointLeavesTheWalkerWhereItIs) {
  Stage s({Scene("walk", {Point("wp", {0, 0, 0.2f}), Walker({"wp"}, {{"loop", false}})})});
  s.Frames(2);  // arrived and, with no wait, past its only waypoint
  const Vec3 stopped = At(s);
  s.Object("walker").SendMessage("patrol");
  s.Frames(1);
  EXPECT_EQ(At(s), stopped);
  EXPECT_EQ(s.Count("error") + s.Count("missing"), 0);
}

TEST(WPWalk, WaitsPauseDurationOfGameTimeAndPausedTimeDoesNotCount) {
  Stage s({Scene("walk", {Point("here", {0, 0, 0.2f}), Point("there", {0, 0, 5}),
                          Walker({"here", "there"}, {{"pauseDuration", 2}})})});
  s.Frames(60);  // arrived in frame 1, so 1 of the 2 seconds is over
  Time::SetScale(0);
  // These 100 frames would be 1.67 seconds of real time, enough to end the wait early if it were
  // not counted on the game clock.
  s.Frames(100);
  Time::SetScale(1);
  s.Frames(59);
  EXPECT_EQ(At(s).z, 0.0f) << "still waiting after 1.98 s of game time";
  // That makes 123 unpaused frames, about 2.05 seconds.
  s.Frames(4);
  EXPECT_GT(At(s).z, 0.0f) << "walking on after 2 s of game time";

  const Vec3 walking = At(s);
  Time::SetScale(0);
  s.Frames(30);
  EXPECT_EQ(At(s), walking) << "it steps with the frame time, so a pause stops it";
}

TEST(WPWalk, AfterTheLastWaypointLoopWalksBackToTheFirstAndNoLoopStaysPut) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "no loop");
    Stage s({Scene("walk", {Point("a", {0, 0, 0}), Point("b", {0, 0, 3}),
                            Walker({"a", "b"}, {{"loop", loop}})})});
    bool reachedB = false, backAtA = false;
    for (int i = 0; i < 200; ++i) {
      s.Frames(1);
      reachedB = reachedB || At(s).z > 2.5f;
      // The walker starts at a, so being near it counts only once b has been reached.
      backAtA = backAtA || (reachedB && At(s).z < 0.5f);
    }
    EXPECT_TRUE(reachedB);
    EXPECT_EQ(backAtA, loop);
  }
}

TEST(WPWalk, FaultsOfTheLevelDataStopTheWalkerInThatFrame) {
  struct Case {
    const char* what;
    json route;
    bool controller;
    bool reported;
  };
  for (const Case& c : {Case{"no character controller", {"far"}, false, true},
                        Case{"an empty waypoint slot", {nullptr}, true, true},
                        Case{"no waypoints at all", json::array(), true, false}}) {
    SCOPED_TRACE(c.what);
    Stage s(
        {Scene("walk", {Point("far", {0, 0, 10}), Walker(c.route, {}, Vec3(0), c.controller)})});
    s.Frames(3);
    EXPECT_EQ(At(s), Vec3(0));
    // An empty route is a valid way to stand still and reports nothing, while the other two faults
    // must leave a report.
    EXPECT_EQ(s.Count("missing") > 0, c.reported);
  }
}

}  // namespace
}  // namespace fp::test
