// The navigation mesh: walks around walls, a goal beyond a closed gap ends before it,
// the same level gives the same walk, and only the tiles under a moved collider are
// built again.
#include "engine/navigation/navigation.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

json Box(const std::string& id, Vec3 position, Vec3 size) {
  return Obj(id, json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}),
             {{"position", {position.x, position.y, position.z}}});
}

/// A floor 30 units square, cut in two by a wall along z = 0 with a gap at x = 10..12.
json WalledFloor() {
  return Scene(
      "walled",
      {Box("floor", {0, -0.5f, 0}, {30, 1, 30}), Box("wallWest", {-2.5f, 1.5f, 0}, {25, 3, 0.4f}),
       Box("wallEast", {13.5f, 1.5f, 0}, {3, 3, 0.4f}), Box("plug", {11, 1.5f, 0}, {2, 3, 0.4f})});
}

Navigation::Path Walk(Vec3 from, Vec3 to) {
  Navigation::Path path;
  EXPECT_TRUE(Navigation::FindPath(from, to, &path));
  return path;
}

TEST(NavigationMesh, WalksThroughTheGapOnlyWhileItIsOpen) {
  const struct {
    const char* how;
    void (*open)(SceneObject plug);
  } ways[] = {
      {"the plug switched off", [](SceneObject plug) { plug.SetActive(false); }},
      {"the plug swung aside",
       [](SceneObject plug) {
         plug.SetPosition({11, 1.5f, 4});
       }},
      // An end-door board that falls: a rigid body now, no longer part of the level.
      {"the plug turned into a falling body",
       [](SceneObject plug) { plug.AddComponent<RigidBody>(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Stage s({WalledFloor()});
    const Vec3 from(0, 1, -5), to(0, 1, 5);
    Navigation::Path closed = Walk(from, to);
    EXPECT_FALSE(closed.reaches) << "the plug shuts the only gap";
    EXPECT_LT(closed.corners.back().z, 0.0f) << "the walk ends on the near side";

    way.open(s.Object("plug"));
    Navigation::Path open = Walk(from, to);
    ASSERT_TRUE(open.reaches);
    EXPECT_NEAR(open.corners.back().x, 0, 0.2f);
    EXPECT_NEAR(open.corners.back().z, 5, 0.2f);
    bool throughGap = false;
    for (const Vec3& c : open.corners) throughGap |= c.x > 9.5f && c.x < 12.5f;
    EXPECT_TRUE(throughGap) << "it turns at the gap, not through the wall";
  }
}

TEST(NavigationMesh, TheSameLevelGivesTheSameWalk) {
  std::vector<Vec3> first;
  for (int run = 0; run < 2; ++run) {
    Stage s({WalledFloor()});
    s.Object("plug").SetActive(false);
    Navigation::Path path = Walk({-8, 1, -6}, {-8, 1, 6});
    if (run == 0)
      first = path.corners;
    else
      EXPECT_EQ(path.corners, first);
  }
}

TEST(NavigationMesh, BuildsAgainOnlyTheTilesUnderAMovedCollider) {
  Stage s({WalledFloor()});
  engine::Navigation& nav = s.engine().navigation();
  Walk({0, 1, -5}, {0, 1, 5});
  const auto built = nav.stats();
  ASSERT_GT(built.tiles, 9);
  EXPECT_EQ(built.tileBuilds, built.tiles) << "each tile once at load";

  s.Object("plug").SetPosition({11.02f, 1.5f, 0});  // less than half a cell
  Walk({0, 1, -5}, {0, 1, 5});
  EXPECT_EQ(nav.stats().tileBuilds, built.tileBuilds);

  s.Object("plug").SetPosition({11, 1.5f, 3});
  Walk({0, 1, -5}, {0, 1, 5});
  const int rebuilt = nav.stats().tileBuilds - built.tileBuilds;
  EXPECT_GT(rebuilt, 0);
  EXPECT_LT(rebuilt, built.tiles / 2);
}

TEST(NavigationMesh, NearestPointFindsTheGroundUnderABody) {
  Stage s({WalledFloor()});
  Vec3 on;
  ASSERT_TRUE(Navigation::NearestPoint({5, 1, 5}, 0.5f, &on));
  EXPECT_NEAR(on.y, 0, 0.2f);
  EXPECT_FALSE(Navigation::NearestPoint({5, 1, 0}, 0.3f, &on)) << "inside the wall";
  EXPECT_FALSE(Navigation::NearestPoint({40, 1, 40}, 0.5f, &on)) << "off the floor";
}

}  // namespace
}  // namespace fp::test
