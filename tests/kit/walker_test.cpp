// The walker: the movement axes walk the player along the way its body faces, at its
// speed, never faster on a diagonal, and not at all while the game is paused.
#include <gtest/gtest.h>

#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

struct WalkCase {
  const char* what;
  Vec3 facing;  ///< Euler degrees of the player body
  float horizontal, vertical, timeScale;
  Vec3 after;  ///< ground-plane displacement after one second
};

const float kDiagonal = 5.0f / std::sqrt(2.0f);
const WalkCase kWalkCases[] = {
    {"forward", {0, 0, 0}, 0, 1, 1, {0, 0, 5}},
    {"forward when turned right", {0, 90, 0}, 0, 1, 1, {5, 0, 0}},
    {"sideways", {0, 0, 0}, 1, 0, 1, {5, 0, 0}},
    {"half a stick back", {0, 0, 0}, 0, -0.5f, 1, {0, 0, -2.5f}},
    {"diagonal is no faster", {0, 0, 0}, 1, 1, 1, {kDiagonal, 0, kDiagonal}},
    {"a tilted body still walks level", {30, 0, 0}, 0, 1, 1, {0, 0, 5}},
    {"paused", {0, 0, 0}, 1, 1, 0, {0, 0, 0}},
};

TEST(Walker, WalksAlongTheBodysFacingAtItsSpeed) {
  PrepareKitTest();
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.what);
    auto rig = PlayerRig();
    rig[1]["rotation"] = {c.facing.x, c.facing.y, c.facing.z};
    Stage s({Scene("level", rig)});
    const Vec3 start = s.Object("player").Position();
    Time::SetScale(c.timeScale);
    s.SetAxis("Horizontal", c.horizontal);
    s.SetAxis("Vertical", c.vertical);
    s.Frames(60);
    Vec3 moved = s.Object("player").Position() - start;
    moved.y = 0;
    EXPECT_NEAR(glm::length(moved - c.after), 0.0f, 0.01f)
        << moved.x << ", " << moved.z;
    Time::SetScale(1);
  }
}

}  // namespace
}  // namespace fp::test
