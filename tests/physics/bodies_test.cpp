// Rigid bodies in a real Bullet world: added at run time, kinematic, rotation frozen,
// and carried back onto their objects; collider bounds.
#include <cmath>

#include "engine/engine.h"
#include "tests/physics/physics_fixture.h"

namespace fp::test {
namespace {

using nlohmann::json;
// Drops boards and crates onto a floor and reads back where their objects end up. Floor and Board
// build the pieces, a Stage loads them, and frames of kStep advance the physics one step each. A
// body that physics moves is copied back onto its object after the step, so positions are read
// from the object. The last test is different: it runs no frames and checks only how a collider's
// bounds are computed.
constexpr float kStep = 0.02f;

// One unit thick and centred at -0.5, so the top surface lies at y = 0 and a resting object's
// height is its own half thickness.
json Floor() { return Obj("floor", json::array({Box(Vec3(40, 1, 40))}), At(Vec3(0, -0.5f, 0))); }
/// A board 2 long and 0.1 thick lying flat, 3 units up.
json Board(const std::string& id, json components = json::array(), json extra = json::object()) {
  // The collider goes in front of whatever the caller passes, so it is listed before a RigidBody.
  components.insert(components.begin(), Box(Vec3(2, 0.1f, 1)));
  return Obj(id, components, At(Vec3(0, 3, 0), extra));
}

using RigidBodies = PhysicsTest;

TEST_F(RigidBodies, ABoardGivenABodyAtRunTimeFallsFromTheNextStepAndLands) {
  Stage s({Scene("a", {Floor(), Board("board")})});
  s.Frames(10, kStep);
  EXPECT_EQ(s.Object("board").Position().y, 3) << "a collider alone stays put";
  s.Object("board").AddComponent<RigidBody>();
  // Adding the body must not move the object by itself; the first fall belongs to the next step.
  EXPECT_EQ(s.Object("board").Position().y, 3);
  s.Frames(1, kStep);
  const float afterOneStep = s.Object("board").Position().y;
  EXPECT_LT(afterOneStep, 3);
  EXPECT_LT(s.Get<RigidBody>("board").velocity().y, 0);
  s.Frames(150, kStep);
  // Half of the 0.1 thickness is 0.05, the height of the centre of a board lying flat.
  EXPECT_NEAR(s.Object("board").Position().y, 0.05f, 0.02f) << "it rests on the floor";
}

TEST_F(RigidBodies, AKinematicBodyStaysWhereCodePutsItUntilReleased) {
  Stage s({Scene("a", {Floor(), Board("arrow", json::array({Body({{"isKinematic", true}})}))})});
  s.Frames(10, kStep);
  EXPECT_EQ(s.Object("arrow").Position().y, 3);
  // For a kinematic body the object leads and physics follows. The exact comparison below would
  // fail if a step wrote an old position back.
  s.Object("arrow").SetPosition(Vec3(1, 2, 0));
  s.Frames(10, kStep);
  EXPECT_EQ(s.Object("arrow").Position(), Vec3(1, 2, 0));
  s.Get<RigidBody>("arrow").SetKinematic(false);
  s.Frames(5, kStep);
  EXPECT_LT(s.Object("arrow").Position().y, 2) << "physics moves it again";
}

TEST_F(RigidBodies, FrozenRotationKeepsATiltedBoardTiltedWhereAFreeOneTurns) {
  const json tilted = {{"rotation", {0, 0, 30}}};
  json frozen = tilted;
  frozen["position"] = {5, 3, 0};
  Stage s({Scene("a", {Floor(), Board("free", json::array({Body()}), tilted),
                       Board("frozen", json::array({Body({{"freezeRotation", true}})}), frozen)})});
  // Both boards are loaded with the same 30 degree tilt, so this one value is the reference for
  // the free board too.
  const Quat start = s.Object("frozen").Rotation();
  s.Frames(150, kStep);
  EXPECT_EQ(s.Object("frozen").Rotation(), start);
  // Held at 30 degrees, the 2 long board rests with its centre about 0.54 up, so 1 leaves room and
  // still proves a fall.
  EXPECT_LT(s.Object("frozen").Position().y, 1) << "it still falls";
  // A quaternion and its negative are the same rotation, hence the absolute value. A result of 1
  // means no turn; settling flat by 30 degrees gives cos 15, about 0.966.
  EXPECT_LT(std::abs(glm::dot(s.Object("free").Rotation(), start)), 0.999f)
      << "the free one turned";
}

TEST_F(RigidBodies, ABodyWithoutUsableMassStillFallsAsANumber) {
  // Bullet treats mass 0 as static, which would leave the board hanging at 3. Both values must
  // still give a falling body with finite coordinates.
  Stage s({Scene(
      "a", {Floor(), Board("none", json::array({Body({{"mass", 0}})})),
            Board("negative", json::array({Body({{"mass", -5}})}), {{"position", {5, 3, 0}}})})});
  s.Frames(100, kStep);
  for (const char* id : {"none", "negative"}) {
    const Vec3 p = s.Object(id).Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << id;
    EXPECT_NEAR(p.y, 0.05f, 0.05f) << id;
  }
}

TEST_F(RigidBodies, AVolumeOnAFallingBodyRidesAlongAndMeetsTheFloor) {
  Stage s({Scene(
      "a", {Floor(),
            Obj("crate", json::array({Box(Vec3(1)), Body()}),
                At(Vec3(0, 3, 0),
                   {{"children", json::array({Obj("sensor", json::array({Box(Vec3(0.8f, 1.2f, 0.8f),
                                                                             {{"isTrigger", true}}),
                                                                         Log()}))})}}))})});
  // The sensor reaches 0.6 below its centre. It meets the floor in the very step that
  // brings it down there, not a step later.
  float bottomBefore = 0, bottom = 0;
  // One step at a time until the first trigger call, keeping the height from before and after that
  // step. The limit of 100 ends the loop if no call comes.
  for (int i = 0; i < 100 && TriggerCalls().empty(); ++i) {
    bottomBefore = bottom;
    s.Frames(1, kStep);
    bottom = s.Object("sensor").Position().y - 0.6f;
  }
  ASSERT_FALSE(TriggerCalls().empty());
  EXPECT_EQ(TriggerCalls().front().event, "enter");
  EXPECT_EQ(TriggerCalls().front().other, "floor");
  // Below the floor's top now and above it one step earlier: the call came in the very step that
  // crossed it.
  EXPECT_LT(bottom, 0);
  EXPECT_GT(bottomBefore, 0);
  s.Frames(100, kStep);
  // The crate rests with its centre at 0.5 and the sensor shares that centre. Its underside stays
  // 0.1 below the surface, as a trigger volume does not hold the body up.
  EXPECT_NEAR(s.Object("sensor").Position().y, 0.5f, 0.02f);
}

TEST(ColliderBounds, FollowTheObjectsTurnScaleAndTheColliderCentre) {
  Stage s(
      {Scene("a", {Obj("box",
                       json::array({Box(Vec3(2, 1, 4), {{"center", {0, 1, 0}}}),
                                    Sphere(0.5f, {{"center", {1, 0, 0}}})}),
                       At(Vec3(10, 0, 0), {{"rotation", {0, 90, 0}}, {"scale", {1, 2, 1}}}))})});
  // Local centre height 1 times scale 2 gives 2, and height 1 becomes 2. The quarter turn swaps
  // the other sides, so 2 by 4 becomes 4 by 2.
  const Bounds box = s.Get<BoxCollider>("box").WorldBounds();
  EXPECT_NEAR(box.center.y, 2, 1e-4f);
  EXPECT_NEAR(box.center.x, 10, 1e-4f);
  EXPECT_NEAR(box.size.x, 4, 1e-4f);
  EXPECT_NEAR(box.size.y, 2, 1e-4f);
  EXPECT_NEAR(box.size.z, 2, 1e-4f);
  // Radius 0.5 times the largest scale, 2, gives a radius of 1 and so a width of 2, even along an
  // axis scaled by 1.
  const Bounds ball = s.Get<SphereCollider>("box").WorldBounds();
  EXPECT_NEAR(ball.center.z, -1, 1e-4f) << "local +x points along world -z after the turn";
  EXPECT_NEAR(ball.size.x, 2, 1e-4f) << "a sphere grows with the largest scale";
}

}  // namespace
}  // namespace fp::test
