// Levels of many fixed colliders, which the physics world takes in as one batch: rays,
// bodies and changes see every one of them from the first moment on.
#include <string>

#include "engine/engine.h"
#include "tests/physics/physics_fixture.h"

namespace fp::test {
namespace {

using nlohmann::json;
constexpr float kStep = 0.02f;
constexpr int kSide = 24;  // 576 crates: more than a level built one crate at a time

std::string CrateName(int x, int z) {
  return "crate" + std::to_string(x) + "_" + std::to_string(z);
}

/// Unit crates standing on the ground (tops at y = 1), two units apart.
std::vector<json> Field(std::vector<json> extra = {}) {
  std::vector<json> objects = std::move(extra);
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z)
      objects.push_back(
          Obj(CrateName(x, z), json::array({Box(Vec3(1))}), At(Vec3(2.0f * x, 0.5f, 2.0f * z))));
  return objects;
}

/// The object a ray straight down through (x, z) hits first, or "" for none.
std::string Below(float x, float z) {
  RaycastHit hit;
  if (!Physics::Raycast(Vec3(x, 10, z), Vec3(0, -1, 0), 20, &hit)) return "";
  return hit.object.Name();
}

using LargeLevels = PhysicsTest;

TEST_F(LargeLevels, RaysFindEachCrateFromTheFirstMomentAndAfterChanges) {
  const json spare =
      Obj("spare", json::array({Box(Vec3(1))}), At(Vec3(3, 0.5f, 3), {{"active", false}}));
  // Level data out of all reason (a position beyond what a float holds) leaves the
  // others as they are.
  const json lost =
      Obj("lost", json::array({Box(Vec3(1))}), At(Vec3(0), {{"position", {1e39, 0, 0}}}));
  Stage s({Scene("field", Field({spare, lost}))});
  // Before any step: the batch of fixed colliders is taken in on the first question.
  EXPECT_EQ(Below(0, 0), CrateName(0, 0));
  EXPECT_EQ(Below(2 * 17, 2 * 5), CrateName(17, 5));
  EXPECT_EQ(Below(1, 1), "") << "between crates";
  s.Frames(5, kStep);
  EXPECT_EQ(Below(2 * (kSide - 1), 2 * (kSide - 1)), CrateName(kSide - 1, kSide - 1));

  // One crate moved, one gone, one switched on: each seen by the next ray.
  s.Object(CrateName(3, 3)).SetPosition(Vec3(1, 0.5f, 1));
  EXPECT_EQ(Below(1, 1), CrateName(3, 3));
  EXPECT_EQ(Below(6, 6), "");
  Destroy(s.Object(CrateName(4, 4)));
  s.Frames(1, kStep);
  EXPECT_EQ(Below(8, 8), "");
  s.Object("spare").SetActive(true);
  EXPECT_EQ(Below(3, 3), "spare");
  EXPECT_EQ(Below(2 * 10, 2 * 10), CrateName(10, 10)) << "the others stay where they were";
}

TEST_F(LargeLevels, ABodyLandsOnTheFieldAndTheNextLevelHoldsNothingOfIt) {
  const json box = Obj("box", json::array({Box(Vec3(0.5f)), Body()}), At(Vec3(20, 4, 20)));
  Stage s({Scene("field", Field({box})),
           Scene("next", {Obj("floor", json::array({Box(Vec3(4, 1, 4))}), At(Vec3(30, 0, 30)))})});
  s.Frames(150, kStep);
  EXPECT_NEAR(s.Object("box").Position().y, 1.25f, 0.02f) << "it rests on crate (10, 10)";

  s.engine().RequestLoad(1);
  s.Frames(1, kStep);
  EXPECT_EQ(Below(20, 20), "");
  EXPECT_EQ(Below(30, 30), "floor");
}

TEST_F(LargeLevels, HalfTheFieldOrAllOfItGoesInOneFrame) {
  // A body rests in a trigger volume; both go with the crates. A whole level gone at
  // once leaves physics and the names empty in one step: nothing of it may linger.
  const json zone = Obj("zone", json::array({Box(Vec3(2), {{"isTrigger", true}}), Log()}),
                        At(Vec3(21, 1.5f, 21)));
  const json box = Obj("box", json::array({Box(Vec3(0.5f)), Body()}), At(Vec3(21, 1.5f, 21)));
  const json drop = Obj("drop", json::array({Box(Vec3(0.5f)), Body()}));
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "every object" : "every other row of crates");
    TriggerCalls().clear();
    Stage s({Scene("field", Field({zone, box}))}, {}, {{"drop", drop}});
    s.Frames(30, kStep);
    ASSERT_FALSE(TriggerCalls().empty()) << "the box stands in the zone";
    std::vector<SceneObject> doomed{s.Object("zone"), s.Object("box")};
    for (int x = 0; x < kSide; ++x)
      for (int z = 0; z < kSide; ++z)
        if (all || x % 2 == 0) doomed.push_back(s.Object(CrateName(x, z)));
    for (SceneObject& o : doomed) Destroy(o);
    TriggerCalls().clear();
    s.Frames(1, kStep);

    EXPECT_TRUE(TriggerCalls().empty()) << "a volume that goes tells no leave";
    EXPECT_EQ(s.engine().sceneIndex().byName.size(), all ? 0u : kSide * kSide / 2);
    EXPECT_FALSE(s.Exists(CrateName(0, 3)));
    EXPECT_EQ(Below(0, 6), "");
    EXPECT_EQ(s.Exists(CrateName(1, 3)), !all);
    EXPECT_EQ(Below(2, 6), all ? "" : CrateName(1, 3));
    // What comes after plays on what stayed: a copy falls onto a kept crate or, with
    // nothing left, through where the field stood.
    SceneObject copy = SpawnCopy("drop", Vec3(2, 4, 2));
    s.Frames(100, kStep);
    ASSERT_TRUE(copy);
    EXPECT_EQ(s.Object(copy.Name()), copy);
    if (all)
      EXPECT_LT(copy.Position().y, -1.0f);
    else
      EXPECT_NEAR(copy.Position().y, 1.25f, 0.02f) << "it rests on crate (1, 1)";
  }
}

}  // namespace
}  // namespace fp::test
