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
    EXPECT_NEAR(glm::length(moved - c.after), 0.0f, 0.01f) << moved.x << ", " << moved.z;
    Time::SetScale(1);
  }
}

TEST(Walker, StopsAtAWallAndSlidesAlongIt) {
  PrepareKitTest();
  struct {
    const char* what;
    float horizontal;
    float minX;  ///< how far it got sideways, at least
  } cases[] = {{"straight at the wall", 0, -0.01f}, {"slanting at the wall", 1, 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto objects = PlayerRig();
    objects.push_back(Obj("floor", json::array({{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}),
                          {{"position", {0, -0.5, 0}}}));
    // The wall's near face is 3 units ahead; the capsule's radius is 0.5.
    objects.push_back(Obj("wall", json::array({{{"type", "BoxCollider"}, {"size", {40, 4, 1}}}}),
                          {{"position", {0, 2, 3.5}}}));
    Stage s({Scene("level", objects)});
    s.SetAxis("Horizontal", c.horizontal);
    s.SetAxis("Vertical", 1);
    s.Seconds(2);
    const Vec3 p = s.Object("player").Position();
    EXPECT_LT(p.z, 2.5f + 0.02f) << "it never passes into the wall";
    EXPECT_GT(p.z, 2.5f - 0.1f) << "it walks up to the wall";
    EXPECT_GT(p.x, c.minX);
  }
}

}  // namespace
}  // namespace fp::test
