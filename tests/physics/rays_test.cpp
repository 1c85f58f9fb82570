// Ray casts in a real Bullet world: reach, what stops a ray, and which object a hit
// names.
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "tests/physics/physics_fixture.h"

namespace fp::test {
namespace {

using nlohmann::json;
using test::PrintTo;

/// A unit box whose near face is `distance` units along +z from the origin.
json Target(const std::string& id, float distance, json extra = json::object(),
            json collider = json::object()) {
  // The box is placed by its centre, half a unit behind its near face: a distance of 4.9 puts the
  // centre at z = 5.4.
  return Obj(id, json::array({Box(Vec3(1), collider)}), At(Vec3(0, 0, distance + 0.5f), extra));
}

// One scene and the answer a ray along +z must give. `distance` counts only when `expected` names
// an object, since a miss ends the test before it is compared.
struct RayCase {
  const char* name;
  std::vector<json> objects;
  std::string expected;  ///< object the hit names; empty for a miss
  float distance = 0;
  bool raysHitTriggers = true;
  Vec3 origin{0.0f};
};

// Distances are to near faces, so rows with children need their transforms worked out. The plank
// sits at 3 + 0.5 = 3.5, which puts its face at 3. The scaled target's local centre 0.5 becomes 2
// + 2 * 0.5 = 3, and its doubled size puts the face at 3 - 1 = 2.
std::vector<RayCase> RayCases() {
  return {
      {"HitsAt4_9", {Target("target", 4.9f)}, "target", 4.9f},
      {"MissesAt5_1", {Target("target", 5.1f)}, ""},
      {"WallHidesWhatIsBehind", {Target("target", 4), Target("wall", 2)}, "wall", 2},
      {"IgnoreRaycastLayerIsPassed",
       {Target("target", 4), Target("glass", 2, {{"layer", kIgnoreRaycastLayer}})},
       "target",
       4},
      {"TriggerStopsRaysByDefault",
       {Target("target", 4), Target("volume", 2, {}, {{"isTrigger", true}})},
       "volume",
       2},
      {"TriggerLetsRaysThroughWhenTheBuildSaysSo",
       {Target("target", 4), Target("volume", 2, {}, {{"isTrigger", true}})},
       "target",
       4,
       false},
      {"SwitchedOffColliderIsPassed",
       {Target("target", 4), Target("wall", 2, {}, {{"enabled", false}})},
       "target",
       4},
      {"InactiveObjectIsPassed",
       {Target("target", 4), Target("wall", 2, {{"active", false}})},
       "target",
       4},
      {"ColliderAroundTheOriginIsNotSeen",
       {Target("target", 4), Obj("body", json::array({Capsule(0.5f, 2)}))},
       "target",
       4},
      {"ColliderOnAChildOfABodyNamesTheBody",
       {Obj("board", json::array({Body({{"isKinematic", true}})}),
            At(Vec3(0, 0, 3), {{"children", json::array({Obj("plank", json::array({Box(Vec3(1))}),
                                                             At(Vec3(0, 0, 0.5f)))})}}))},
       "board",
       3},
      {"ScaledChildOfAScaledParent",
       {Obj(
           "frame", json::array(),
           At(Vec3(0, 0, 2), {{"scale", {2, 2, 2}}, {"children", json::array({Target("t", 0)})}}))},
       "t",
       2},
  };
}

// Looks the collider up by its base type, so the caller need not know the shape. Only the
// component is switched; the object itself stays active.
void Switch(Stage& s, const std::string& id, bool on) {
  s.Object(id).GetComponent<Collider>()->SetEnabled(on);
}

class Rays : public PhysicsTest, public testing::WithParamInterface<RayCase> {};

TEST_P(Rays, NearestHitAlongPlusZWithinFiveUnits) {
  const RayCase& c = GetParam();
  engine::BuildConfig config;
  // The setting has to be in the config before the Stage is built from it.
  config.raysHitTriggers = c.raysHitTriggers;
  Stage s({Scene("a", c.objects)}, config);
  s.Frames(1);
  RaycastHit hit;
  const bool found = Physics::Raycast(c.origin, Vec3(0, 0, 1), 5.0f, &hit);
  if (c.expected.empty()) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.object.Name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  // The ray starts at z = 0 and runs along +z with unit length, so the hit point's z equals the
  // distance travelled.
  EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
  EXPECT_TRUE(hit.collider);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rays, testing::ValuesIn(RayCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using RayCasts = PhysicsTest;

// The plank's centre is at 3 - 1 = 2, so its face is at 1.5, well before the sphere's front at
// 2.9. `hit.object` names the object with the body, while `hit.collider` leads to the child that
// was struck. The ray is cast before any frame is run, so gravity has had no step in which to pull
// the board down.
TEST_F(RayCasts, HitOnAChildOfABodyGivesTheChildsCollider) {
  // The board's own sphere sits behind the plank: the hit must name the plank's part.
  Stage s({Scene("a", {Obj("board", json::array({Sphere(0.1f), Body()}),
                           At(Vec3(0, 0, 3),
                              {{"children", json::array({Obj("plank", json::array({Box(Vec3(1))}),
                                                             At(Vec3(0, 0, -1)))})}}))})});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 5, &hit));
  EXPECT_EQ(hit.object.Name(), "board");
  EXPECT_EQ(hit.collider->object().Name(), "plank");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

// A change made between two rays of one frame, with the object and distance the second ray must
// report.
struct Change {
  const char* name;
  std::function<void(Stage&)> make;
  std::string expected;  ///< what the ray along +z hits after the change
  float distance;
};

class ChangesBetweenRays : public PhysicsTest, public testing::WithParamInterface<Change> {};

// The door's face at 2 hides the far box's at 4. The other objects start off the ray or without a
// collider, so each change either clears the door away or puts something nearer in front of it.
TEST_P(ChangesBetweenRays, TheNextRayInTheSameFrameSeesThem) {
  Stage s({Scene(
      "a",
      {Target("door", 2), Target("far", 4),
       Obj("box", json::array({Box(Vec3(1)), Body({{"isKinematic", true}})}), At(Vec3(10, 0, 0))),
       Obj("post", json::array(), At(Vec3(0, 0, 1.5f))),
       Obj("player", json::array({Capsule(0.5f, 2), Controller()}), At(Vec3(-5, 0, 1)))})});
  s.Frames(1);
  RaycastHit hit;
  // The door has to be hit first: without this check, a row expecting "far" would also pass if the
  // door had never been there.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 5, &hit));
  ASSERT_EQ(hit.object.Name(), "door");
  GetParam().make(s);  // after the last step, before the next: no step in between
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 5, &hit));
  EXPECT_EQ(hit.object.Name(), GetParam().expected);
  EXPECT_NEAR(hit.distance, GetParam().distance, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangesBetweenRays,
    testing::Values(
        Change{"DoorMovedAside", [](Stage& s) { s.Object("door").SetPosition(Vec3(3, 0, 2.5f)); },
               "far", 4},
        Change{"DoorMovedByItsLocalPosition",
               [](Stage& s) { s.Object("door").SetLocalPosition(Vec3(3, 0, 2.5f)); }, "far", 4},
        Change{"DoorDeactivated", [](Stage& s) { s.Object("door").SetActive(false); }, "far", 4},
        Change{"DoorSwitchedOff", [](Stage& s) { Switch(s, "door", false); }, "far", 4},
        Change{"BodyMovedIntoTheWay",
               [](Stage& s) { s.Object("box").SetPosition(Vec3(0, 0, 1.5f)); }, "box", 1},
        Change{"ColliderAddedInTheWay",
               [](Stage& s) { s.Object("post").AddComponent<SphereCollider>(); }, "post", 1},
        Change{"PlayerWalkedIntoTheWay",
               [](Stage& s) { s.Get<CharacterController>("player").Move(Vec3(5, 0, 0)); }, "player",
               0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayCasts, DestroyedObjectIsHitUntilTheFrameEndsThenNever) {
  Stage s({Scene("a", {Target("item", 2), Target("wall", 4)})});
  s.Frames(1);
  RaycastHit hit;
  // Destroy only marks the item here; it leaves the physics world with the frame run below, so the
  // ray in between still meets it.
  Destroy(s.Object("item"));
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 5, &hit));
  EXPECT_EQ(hit.object.Name(), "item") << "two look-to-collect members take it in one frame";
  s.Frames(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 5, &hit));
  EXPECT_EQ(hit.object.Name(), "wall");
}

// The old wall at 2 stands nearer than the new target at 4, so if it lingered it would be the one
// named.
TEST_F(RayCasts, NewSceneLeavesNothingOfTheOldOne) {
  Stage s({Scene("a", {Target("wall", 2)}), Scene("b", {Target("far", 4)})});
  s.Frames(1);
  // The argument is the index in the Stage's scene list: 1 is scene "b". The frame that follows
  // carries the load out.
  s.engine().RequestLoad(1);
  s.Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 5, &hit));
  EXPECT_EQ(hit.object.Name(), "far");
}

TEST_F(RayCasts, UnusableRaysHitNothing) {
  Stage s({Scene("a", {Target("wall", 2)})});
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  struct Ray {
    Vec3 origin, direction;
    float length;
  };
  // The wall lies within reach straight ahead, so each miss comes from the unusable value: a zero
  // or NaN direction, a NaN origin, or a NaN, negative or zero length.
  for (const Ray& r : std::vector<Ray>{{Vec3(0), Vec3(0), 5},
                                       {Vec3(0), Vec3(0, 0, nan), 5},
                                       {Vec3(nan, 0, 0), Vec3(0, 0, 1), 5},
                                       {Vec3(0), Vec3(0, 0, 1), nan},
                                       {Vec3(0), Vec3(0, 0, 1), -1},
                                       {Vec3(0), Vec3(0, 0, 1), 0}}) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(r.origin, r.direction, r.length, &hit));
  }
  RaycastHit hit;
  // A direction 7 long must not scale the result: the distance is still 2 world units, not 2/7.
  // Infinity is accepted as a reach, unlike NaN.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 7), inf, &hit)) << "any length and reach";
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
}

}  // namespace
}  // namespace fp::test
