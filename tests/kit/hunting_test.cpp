// Hunting enemies: they find their way to the player over the navigation mesh, wait
// before a closed door and come through once it opens, bite within reach, and stand
// still while the game is paused.
#include <gtest/gtest.h>

#include "kit/enemy.h"
#include "kit/player.h"
#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// The argument's position replaces any "position" in `extra`; other fields, such as "active", go
// to the object as given.
json Box(const std::string& id, Vec3 position, Vec3 size, json extra = json::object()) {
  extra["position"] = {position.x, position.y, position.z};
  return Obj(id, json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}),
             extra);
}

// `fields` go into the Enemy component, not onto the object. Unless they say otherwise the enemy
// hunts from the start without having to see the player, so tests about sight must pass
// "huntOnStart" as false. The tag "Flesh" is what the tests below count enemies by.
json Hunter(const std::string& id, Vec3 position, json fields = json::object()) {
  json enemy = fields;
  enemy["type"] = "Enemy";
  if (!enemy.contains("huntOnStart")) enemy["huntOnStart"] = true;
  return Obj(id,
             json::array({{{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}},
                          {{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}},
                          enemy}),
             {{"tag", "Flesh"}, {"position", {position.x, position.y, position.z}}});
}

/// The player at the origin on a floor 40 units square, and whatever else is given.
json Arena(std::vector<json> more) {
  auto objects = PlayerRig();
  // Centre at y = -0.5 and height 1 put the floor's top at y = 0.
  objects.push_back(Box("floor", {0, -0.5f, 0}, {40, 1, 40}));
  for (auto& o : more) objects.push_back(std::move(o));
  return Scene("arena", objects);
}

float Health(Stage& s) { return s.Get<kit::Player>("player").health; }
// Leaves out y, since the bodies' centres may stand at different heights.
float FlatDistance(Vec3 a, Vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class Hunting : public testing::Test {
 protected:
  void SetUp() override { PrepareKitTest(); }
};

TEST_F(Hunting, WalksAroundAWallToThePlayerInsteadOfIntoIt) {
  // A wall 8 units wide stands square between them: straight ahead is a dead end.
  Stage s({Arena({Box("wall", {0, 1.5f, 5}, {8, 3, 0.5f}), Hunter("zombie", {0, 1, 10})})});
  float widest = 0;
  // At most 600 frames, 10 seconds of play, ending early at the first bite so that the position
  // checked below is where it bit from.
  for (int frame = 0; frame < 60 * 10 && Health(s) == 100; ++frame) {
    s.Frames(1);
    widest = std::max(widest, std::abs(s.Object("zombie").Position().x));
  }
  EXPECT_LT(Health(s), 100) << "it came within reach and bit";
  // The wall reaches from x = -4 to 4. Enemy and player both start at x = 0, so only a detour
  // takes the enemy's centre beyond 4.
  EXPECT_GT(widest, 4.0f) << "it went round the end of the wall";
  EXPECT_LT(FlatDistance(s.Object("zombie").Position(), s.Object("player").Position()), 1.6f);
}

TEST_F(Hunting, WaitsBeforeAClosedDoorAndComesThroughOnceItOpens) {
  // A wall across the whole floor with a doorway at x = 0, shut by a door leaf that
  // hangs from a hinge at its left edge.
  json leaf = Box("leaf", {0.75f, 0, 0}, {1.5f, 2.5f, 0.2f});
  leaf.erase("position");
  // Relative to the hinge, as the leaf is its child: world x is -0.75 + 0.75 = 0, and half the
  // height of 2.5 sets its foot on the floor.
  leaf["position"] = {0.75, 1.25, 0};
  json hinge = Obj("hinge", json::array(), {{"position", {-0.75, 0, 5}}, {"children", {leaf}}});
  // The left wall ends at x = -10.75 + 9.25 = -1.5 and the right one starts at 1.5. The leaf fills
  // -0.75 to 0.75, so 0.75 stays open on each side, too narrow for a body 0.8 across.
  Stage s({Arena({Box("wallLeft", {-10.75f, 1.5f, 5}, {18.5f, 3, 0.5f}),
                  Box("wallRight", {10.75f, 1.5f, 5}, {18.5f, 3, 0.5f}), hinge,
                  Hunter("zombie", {0, 1, 10})})});
  s.Seconds(6);
  const Vec3 waiting = s.Object("zombie").Position();
  EXPECT_GT(waiting.z, 5.0f) << "still on its side of the door";
  EXPECT_LT(FlatDistance(waiting, {0, 0, 5}), 2.0f) << "waiting at the door";
  EXPECT_EQ(Health(s), 100);

  // Turning the hinge carries the leaf's centre from z = 5 to z = 5.75 at x = -0.75, along the
  // enemy's side of the wall, which clears the middle of the doorway.
  s.Object("hinge").SetLocalRotation(Euler(0, -90, 0));  // swung open, out of the way
  s.Seconds(6);
  EXPECT_LT(s.Object("zombie").Position().z, 5.0f) << "through the doorway";
  EXPECT_LT(Health(s), 100);
}

TEST_F(Hunting, APausedGameFreezesEveryEnemy) {
  // "a" and "b" start far enough off to be walking when the pause comes, while "c" starts close
  // and bites often. Together they show that both movement and bites stop.
  Stage s({Arena({Hunter("a", {-6, 1, 8}), Hunter("b", {6, 1, 8}),
                  Hunter("c", {0, 1, 2.5f}, {{"hitInterval", 0.2}})})});
  s.Seconds(1);
  const Vec3 a = s.Object("a").Position(), b = s.Object("b").Position();
  const float health = Health(s);
  Time::SetScale(0);
  // Frames still run at time scale 0, so this gives the enemies 180 frames in which to move or
  // bite wrongly.
  s.Seconds(3);
  EXPECT_EQ(s.Object("a").Position(), a);
  EXPECT_EQ(s.Object("b").Position(), b);
  EXPECT_EQ(Health(s), health) << "no bites while paused";
  Time::SetScale(1);
  // Longer than two hit intervals of 0.2 s, so "c" has time to bite again.
  s.Seconds(0.5);
  EXPECT_NE(s.Object("a").Position(), a) << "hunting again once the game goes on";
  EXPECT_LT(Health(s), health);
}

TEST_F(Hunting, NoticesThePlayerInSightAndGivesUpOutOfSight) {
  // Each case gets a fresh stage with the default sight range. A null `between` adds no object.
  struct {
    const char* what;
    Vec3 at;
    json between;  ///< what stands between them, if anything
    bool hunts;
  } cases[] = {
      {"in sight and range", {0, 1, 10}, nullptr, true},
      {"in range behind a wall", {0, 1, 10}, Box("wall", {0, 1.5f, 5}, {8, 3, 0.5f}), false},
      {"through a trigger volume",
       {0, 1, 10},
       Obj("doorway",
           json::array({{{"type", "BoxCollider"}, {"size", {8, 3, 2}}, {"isTrigger", true}}}),
           {{"position", {0, 1.5, 5}}}),
       true},
      {"in sight out of range", {0, 1, 18}, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without huntOnStart, only noticing the player can set the enemy hunting.
    std::vector<json> more = {Hunter("zombie", c.at, {{"huntOnStart", false}})};
    if (!c.between.is_null()) more.push_back(c.between);
    Stage s({Arena(more)});
    s.Frames(2);
    EXPECT_EQ(s.Get<kit::Enemy>("zombie").hunting(), c.hunts);
  }
  // Seen once, then the player slips behind a wall: after forgetAfter it stands.
  Stage s({Arena({Hunter("zombie", {0, 1, 12}, {{"huntOnStart", false}, {"forgetAfter", 1}}),
                  Box("wall", {0, 1.5f, 6}, {8, 3, 0.5f}, {{"active", false}})})});
  // The wall is inactive at first, so the enemy has a clear view over 12 units. Switching it on
  // later cuts the view without moving the player.
  s.Frames(2);
  ASSERT_TRUE(s.Get<kit::Enemy>("zombie").hunting());
  s.Object("wall").SetActive(true);
  // Half a second out of sight is less than forgetAfter = 1. The further second below makes 1.5
  // and passes it.
  s.Seconds(0.5);
  EXPECT_TRUE(s.Get<kit::Enemy>("zombie").hunting()) << "still after the player";
  s.Seconds(1);
  EXPECT_FALSE(s.Get<kit::Enemy>("zombie").hunting());
}

TEST_F(Hunting, AKilledEnemyIsGoneAtOnceAndItsCorpseFallsFadesAndRests) {
  // The corpse's own renderer names no mesh, so finding a capsule there later shows that the look
  // was taken from the enemy.
  json look = {{"type", "MeshRenderer"}, {"mesh", "Capsule"}, {"color", {0.3, 0.6, 0.2, 1}}};
  json zombie = Hunter("zombie", {3, 1, 6}, {{"health", 10}});
  zombie["components"].push_back(look);
  json corpse = Obj("corpse",
                    json::array({{{"type", "MeshRenderer"}},
                                 {{"type", "Corpse"}, {"lieSeconds", 1}, {"sinkSeconds", 1}}}),
                    {{"active", false}});
  json pool = Obj("pool", json::array({{{"type", "ObjectPool"}}}),
                  {{"tag", "KitPool"}, {"children", json::array({corpse})}});
  Stage s({Arena({zombie, pool})});
  s.Frames(2);
  // Read just before the kill, since the enemy hunts from the start and may have left (3, 1, 6).
  const Vec3 fellAt = s.Object("zombie").Position();
  // Exactly the health it has: 10 - 10 = 0 is enough to kill.
  s.Get<kit::Enemy>("zombie").TakeDamage(10);
  EXPECT_FALSE(s.Active("zombie"));
  EXPECT_TRUE(FindObjectsWithTag("Flesh").empty()) << "counters see it gone at once";
  ASSERT_TRUE(s.Active("corpse"));
  EXPECT_EQ(s.Object("corpse").Position(), fellAt);
  EXPECT_EQ(s.Get<MeshRenderer>("corpse").mesh, Primitive::Capsule) << "it looks like the enemy";
  s.Seconds(1);
  // Its up axis at a right angle to the world's gives a dot product of 0.
  EXPECT_NEAR(glm::dot(s.Object("corpse").Up(), kUp), 0, 0.05f) << "lying down";
  // Lying and sinking take 1 + 1 = 2 s. The checks at 1, 2.1 and 2.7 s after the kill leave up to
  // 0.7 s for the fall itself.
  s.Seconds(1.1);
  EXPECT_LT(s.Get<MeshRenderer>("corpse").color.a, 0.7f) << "fading as it sinks";
  EXPECT_LT(s.Object("corpse").Position().y, fellAt.y - 0.5f);
  s.Seconds(0.6);
  EXPECT_FALSE(s.Active("corpse"));
  EXPECT_EQ(s.Object("corpse").Parent(), s.Object("pool")) << "resting in the pool again";
}

TEST_F(Hunting, ASpawnerSendsItsEnemiesInTurnAtItsPointsAndTheyHunt) {
  // With a sight range of 1 and no hunting on start, a copy that comes for the player can only
  // have been set on them by the spawner.
  json zombie = Hunter("zombie", {0, -50, 0}, {{"huntOnStart", false}, {"sightRange", 1}});
  zombie["active"] = false;  // the model waits out of the level
  json spawner = Obj("spawner", json::array({{{"type", "EnemySpawner"},
                                              {"enemy", "zombie"},
                                              {"points", {"gateA", "gateB"}},
                                              {"count", 3},
                                              {"interval", 1},
                                              {"startDelay", 0.5}}}));
  Stage s({Arena({zombie, spawner, Obj("gateA", json::array(), {{"position", {-8, 1, 12}}}),
                  Obj("gateB", json::array(), {{"position", {8, 1, 12}}})})});
  // The model is inactive and does not count, so this is the number of enemies sent and still
  // standing.
  auto copies = [&] { return FindObjectsWithTag("Flesh").size(); };
  s.Seconds(0.4);
  EXPECT_EQ(copies(), 0u);
  // Enemies are due at 0.5, 1.5 and 2.5 s of game time: none at 0.4, one at 0.6.
  s.Seconds(0.2);
  ASSERT_EQ(copies(), 1u);
  const SceneObject first = FindObjectsWithTag("Flesh")[0];
  EXPECT_NEAR(first.Position().x, -8, 0.3f) << "the first at the first point";
  Time::SetScale(0);
  s.Seconds(2);
  EXPECT_EQ(copies(), 1u) << "a paused game sends no one";
  Time::SetScale(1);
  // The pause added no game time, so this reaches 1.6 s, just past the second enemy's turn.
  s.Seconds(1);
  ASSERT_EQ(copies(), 2u);
  EXPECT_GT(FindObjectsWithTag("Flesh")[1].Position().x, 6) << "the second at the second point";
  // At 6.6 s a fourth would long have been due, had "count" not ended the row at three.
  s.Seconds(5);
  EXPECT_EQ(copies(), 3u) << "three in all";
  EXPECT_LT(first.Position().z, 6) << "it came for the player though it never saw them";
}

}  // namespace
}  // namespace fp::test
