// The character controller in a real Bullet world: it stops at walls, slides along
// them, stands on the floor, and passes what does not block.
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "tests/physics/physics_fixture.h"

namespace fp::test {
namespace {

using nlohmann::json;
using test::PrintTo;

// The player: a capsule 2 tall and 0.5 round, standing on a floor whose top is y = 0.
json Player(Vec3 at = Vec3(0, 1.005f, 0)) {
  return Obj("player", json::array({Capsule(0.5f, 2), Controller()}), At(at, {{"tag", "Player"}}));
}
json Floor() { return Obj("floor", json::array({Box(Vec3(40, 1, 40))}), At(Vec3(0, -0.5f, 0))); }
/// A wall across the way along +z, its near face at z = 3.
json Wall(json collider = json::object(), json extra = json::object(), float thickness = 1) {
  return Obj("wall", json::array({Box(Vec3(20, 4, thickness), collider)}),
             At(Vec3(0, 2, 3 + thickness / 2), extra));
}

CharacterController& Controller(Stage& s) { return s.Get<CharacterController>("player"); }

using CharacterMoves = PhysicsTest;

struct WallCase {
  const char* name;
  json wall;
  float endZ;  ///< where the player's centre ends after trying to walk 10 units
  std::function<void(Stage&)> prepare = nullptr;
};

// Stopped means the capsule's front (0.5 ahead of its centre) rests just off the face.
constexpr float kStopped = 2.5f;

class WallsAhead : public PhysicsTest, public testing::WithParamInterface<WallCase> {};

TEST_P(WallsAhead, WalkingTenUnitsTowardTheWall) {
  const WallCase& c = GetParam();
  Stage s({Scene("a", {Floor(), c.wall, Player()})});
  s.Frames(1);
  if (c.prepare) c.prepare(s);
  Controller(s).Move(Vec3(0, 0, 10));
  EXPECT_NEAR(s.Object("player").Position().z, c.endZ, 0.02f);
  EXPECT_NEAR(s.Object("player").Position().y, 1.005f, 1e-4f) << "walking keeps the height";
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WallsAhead,
    testing::Values(WallCase{"SolidWallStops", Wall(), kStopped},
                    WallCase{"ThinWallStopsAFastMove", Wall({}, {}, 0.05f), kStopped},
                    WallCase{"RayIgnoringLayerStillStops",
                             Wall({}, {{"layer", kIgnoreRaycastLayer}}), kStopped},
                    WallCase{"HeavyCrateStops",
                             Obj("wall", json::array({Box(Vec3(20, 4, 1)), Body({{"mass", 50}})}),
                                 At(Vec3(0, 2, 3.5f))),
                             kStopped},
                    WallCase{"TriggerVolumeDoesNotBlock", Wall({{"isTrigger", true}}), 10},
                    WallCase{"SwitchedOffWallDoesNotBlock", Wall({{"enabled", false}}), 10},
                    WallCase{"IgnoredWallDoesNotBlock", Wall(), 10,
                             [](Stage& s) {
                               Physics::IgnoreCollision(s.Get<CapsuleCollider>("player"),
                                                        s.Get<BoxCollider>("wall"));
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoves, SlidesAlongAWallAndStopsInACorner) {
  Stage s({Scene(
      "a", {Floor(), Wall(), Obj("side", json::array({Box(Vec3(1, 4, 20))}), At(Vec3(4.5f, 2, 0))),
            Player()})});
  s.Frames(1);
  Controller(s).Move(Vec3(2, 0, 5));  // into the wall at a slant: the rest runs along it
  Vec3 p = s.Object("player").Position();
  EXPECT_NEAR(p.z, kStopped, 0.02f);
  EXPECT_NEAR(p.x, 2, 0.02f);
  Controller(s).Move(Vec3(5, 0, 5));  // into the corner of the wall and the side wall
  p = s.Object("player").Position();
  EXPECT_NEAR(p.z, kStopped, 0.02f);
  EXPECT_NEAR(p.x, 3.5f, 0.02f);
}

// The same walk asked again from the same place meets the same walls, and each change
// to the wall it met last time is seen: moved, switched off, reshaped, gone, ignored.
struct ChangeCase {
  const char* name;
  std::function<void(Stage&)> change;
  float endZ;  ///< where the third walk ends, after the change
};

class WalkedAgain : public PhysicsTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(WalkedAgain, AfterTheNearWallChanged) {
  const ChangeCase& c = GetParam();
  // The far wall's near face is at z = 6: the player stops half a unit before it. It
  // joins before the near wall, so the walk meets the near one first and asks the far
  // one only for something nearer than that.
  json far = Obj("far", json::array({Box(Vec3(20, 4, 1))}), At(Vec3(0, 2, 6.5f)));
  Stage s({Scene("a", {Floor(), far, Wall(), Player()})});
  s.Frames(1);
  const Vec3 start = s.Object("player").Position();
  auto walk = [&] {
    s.Object("player").SetPosition(start);
    Controller(s).Move(Vec3(0, 0, 10));
    return s.Object("player").Position().z;
  };
  EXPECT_NEAR(walk(), kStopped, 0.02f);
  EXPECT_NEAR(walk(), kStopped, 0.02f) << "the same walk again";
  c.change(s);
  s.Frames(1);
  EXPECT_NEAR(walk(), c.endZ, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WalkedAgain,
    testing::Values(
        ChangeCase{"Nothing", [](Stage&) {}, kStopped},
        ChangeCase{"MovedBack",  // its near face now at z = 4
                   [](Stage& s) { s.Object("wall").SetPosition(Vec3(0, 2, 4.5f)); }, 3.5f},
        ChangeCase{"SwitchedOff", [](Stage& s) { s.Get<BoxCollider>("wall").SetEnabled(false); },
                   5.5f},
        ChangeCase{"ObjectSwitchedOff", [](Stage& s) { s.Object("wall").SetActive(false); }, 5.5f},
        ChangeCase{"MadeThinner",  // now from z = 3.45 to 3.55
                   [](Stage& s) { s.Object("wall").SetLocalScale(Vec3(1, 1, 0.1f)); }, 2.95f},
        ChangeCase{"Destroyed", [](Stage& s) { Destroy(s.Object("wall")); }, 5.5f},
        ChangeCase{"Ignored",
                   [](Stage& s) {
                     Physics::IgnoreCollision(s.Get<CapsuleCollider>("player"),
                                              s.Get<BoxCollider>("wall"));
                   },
                   5.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoves, LandsOnTheFloorAndIsGroundedUntilItRises) {
  Stage s({Scene("a", {Floor(), Player(Vec3(0, 4, 0))})});
  s.Frames(1);
  Controller(s).Move(Vec3(0, -0.5f, 0));
  EXPECT_FALSE(Controller(s).isGrounded()) << "still in the air";
  Controller(s).Move(Vec3(1, -10, 0));
  EXPECT_NEAR(s.Object("player").Position().y, 1, 0.02f);
  EXPECT_NEAR(s.Object("player").Position().x, 1, 0.02f);
  EXPECT_TRUE(Controller(s).isGrounded());
  Controller(s).Move(Vec3(1, 0, 0));
  EXPECT_TRUE(Controller(s).isGrounded()) << "walking on keeps it on the ground";
  Controller(s).Move(Vec3(0, 1, 0));
  EXPECT_FALSE(Controller(s).isGrounded());
}

TEST_F(CharacterMoves, AMoveThatIsNotANumberLeavesThePlayerWhereItIs) {
  Stage s({Scene("a", {Floor(), Player()})});
  s.Frames(1);
  const Vec3 before = s.Object("player").Position();
  Controller(s).Move(Vec3(std::nanf(""), 0, 1));
  Controller(s).Move(Vec3(0, 0, std::numeric_limits<float>::infinity()));
  EXPECT_EQ(s.Object("player").Position(), before);
}

}  // namespace
}  // namespace fp::test
