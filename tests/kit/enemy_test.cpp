// Enemies: the death call list runs once, on the hit that brings hit points from above
// zero to zero or below, and the killed enemy is no longer found by its tag.
#include "kit/enemy.h"

#include <gtest/gtest.h>

#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

struct DamageCase {
  const char* what;
  float health;
  std::vector<float> hits;
  int diesOnHit;  ///< 1-based; 0: never dies
};

const DamageCase kDamageCases[] = {
    {"hits that leave hit points do not kill", 100, {30, 30, 30}, 0},
    {"the hit that reaches exactly zero kills", 100, {50, 50, 50}, 2},
    {"one hit far past zero kills once", 10, {500}, 1},
    {"healing keeps it alive until a later hit", 20, {15, -10, 14, 1}, 4},
    {"an enemy placed without hit points never dies again", 0, {5, 5}, 0},
};

class Enemies : public testing::Test {
 protected:
  void SetUp() override { PrepareKitTest(); }
  static json EnemyLevel(float health) {
    json enemy = {{"type", "Enemy"},
                  {"health", health},
                  {"onDeath", json::array({{{"target", "witness"}, {"op", "Note"}}})}};
    return Scene("level", {Obj("witness", json::array({{{"type", "Witness"}}})),
                           Obj("zombie", json::array({enemy}), {{"tag", "Flesh"}})});
  }
};

TEST_F(Enemies, DeathListRunsOnceOnTheKillingHitAndTheTagIsGone) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.what);
    Stage s({EnemyLevel(c.health)});
    s.Frames(1);
    const auto& witness = s.Get<Witness>("witness");
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      s.Get<kit::Enemy>("zombie").TakeDamage(c.hits[i]);
      const bool dead = c.diesOnHit != 0 && static_cast<int>(i) + 1 >= c.diesOnHit;
      EXPECT_EQ(witness.calls, dead ? 1 : 0) << "after hit " << i + 1;
      EXPECT_EQ(FindObjectsWithTag("Flesh").size(), dead ? 0u : 1u) << "after hit " << i + 1;
    }
  }
}

TEST_F(Enemies, EachFirePressHurtsTheEnemyUnderTheCrosshairOnce) {
  // The collider sits on a limb of the enemy; a crate beside it is never hurt.
  json limb = Obj("torso", json::array({{{"type", "BoxCollider"}, {"size", {1, 2, 1}}}}));
  json enemy = {{"type", "Enemy"}, {"health", 60}};
  auto objects = PlayerRig();
  objects.push_back(
      Obj("zombie", json::array({enemy}),
          {{"tag", "Flesh"}, {"position", {0, 1, 8}}, {"children", json::array({limb})}}));
  objects.push_back(
      Obj("crate", json::array({{{"type", "BoxCollider"}}, enemy}), {{"position", {3, 1, 8}}}));
  Stage s({Scene("level", objects)});
  s.Frames(1);
  s.Hold("Fire");
  s.Frames(5);
  EXPECT_FLOAT_EQ(s.Get<kit::Enemy>("zombie").health, 35) << "holding fires no second shot";
  s.Release("Fire");
  s.Frames(6);  // the gun is ready again a tenth of a second after a shot
  for (int shot = 0; shot < 3; ++shot) {
    s.Hold("Fire");
    s.Frames(1);
    s.Release("Fire");
    s.Frames(6);
  }
  EXPECT_FALSE(s.Active("zombie"));
  EXPECT_FLOAT_EQ(s.Get<kit::Enemy>("zombie").health, -15) << "the shot after death flies past";
  EXPECT_FLOAT_EQ(s.Get<kit::Enemy>("crate").health, 60);
}

}  // namespace
}  // namespace fp::test
