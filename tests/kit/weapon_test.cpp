// The weapon: gun shots lose damage with range, leave a tracer and a decal from the
// pool and keep to the fire rate and the ammunition; bow arrows fly, stick, hurt the
// enemy they stick in and drop free from a pickup that is taken. The HUD shows health,
// the weapon and a flash when the player is hurt.
#include "kit/weapon.h"

#include <gtest/gtest.h>

#include "kit/enemy.h"
#include "kit/player.h"
#include "kit/pool.h"
#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// The capsule's radius is 0.5, so the side facing the player is half a unit nearer than `at`.
// `fields` go into the Enemy component.
json Target(const std::string& id, Vec3 at, json fields = json::object()) {
  fields["type"] = "Enemy";
  return Obj(id,
             json::array({{{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2}}, fields}),
             {{"tag", "Flesh"}, {"position", {at.x, at.y, at.z}}});
}

/// The kit's pool with a speaker, a tracer, a decal and an arrow resting in it.
json Pool() {
  // The decal names itself as the object that goes back to the pool when it has faded.
  json decal =
      Obj("mark",
          json::array({{{"type", "Image"}}, {{"type", "ImpactDecal"}, {"pooledParent", "mark"}}}),
          {{"active", false}});
  json arrow = Obj("arrow",
                   json::array({{{"type", "RigidBody"}},
                                {{"type", "BoxCollider"}, {"size", {0.05, 0.05, 0.6}}},
                                {{"type", "Arrow"}}}),
                   {{"active", false}, {"layer", 2}});  // rays pass stuck arrows by
  return Obj(
      "pool", json::array({{{"type", "ObjectPool"}}}),
      {{"tag", "KitPool"},
       {"children",
        json::array({Obj("speaker", json::array({{{"type", "AudioSource"}}}), {{"active", false}}),
                     Obj("tracer", json::array({{{"type", "Tracer"}}}), {{"active", false}}), decal,
                     arrow})}});
}

/// A level with the kit's player (its weapon given `weapon` fields) and `more`.
json Level(json weapon, std::vector<json> more) {
  auto objects = PlayerRig();
  // Relies on PlayerRig's order: the player is element 1, the camera its first child, and the
  // weapon one of the camera's components.
  json& components = objects[1]["children"][0]["components"];
  for (auto& c : components)
    if (c["type"] == "Weapon") c.update(weapon);
  objects.push_back(Pool());
  objects.push_back(Obj("floor", json::array({{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}),
                        {{"position", {0, -0.5, 0}}}));
  for (auto& o : more) objects.push_back(std::move(o));
  return Scene("level", objects);
}

// Presses for one frame, lets go, then runs `frames` more, so each call is a fresh press and takes
// 1 + `frames` frames in all. With 0 the stage stays right after the shot.
void Shoot(Stage& s, int frames = 1) {
  s.Hold("Fire");
  s.Frames(1);
  s.Release("Fire");
  s.Frames(frames);
}

class Weapons : public testing::Test {
 protected:
  void SetUp() override { PrepareKitTest(); }
};

TEST_F(Weapons, AGunShotLosesDamageWithRange) {
  // Between 30 and 100 units the damage falls in a straight line from 40 to 10. At 65, halfway, it
  // is 40 * (1 - 0.75 * 0.5) = 25; at 95 it is about 12.1. At 105 the shot is out of range and
  // does nothing.
  struct {
    float distance, damage;
  } cases[] = {{5, 40}, {30, 40}, {65, 25}, {95, 12}, {105, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    // Full damage to 30 units, a quarter of it left at 100.
    Stage s({Level({{"damage", 40}, {"fullDamageRange", 30}, {"rangeDamageFactor", 0.25}},
                   {Target("zombie", {0, 1.6f, c.distance + 0.5f})})});
    s.Frames(1);
    Shoot(s);
    EXPECT_NEAR(100 - s.Get<kit::Enemy>("zombie").health, c.damage, 0.5f);
  }
}

TEST_F(Weapons, AShotLeavesATracerAndADecalOnWhatItHitAndPlaysItsSound) {
  json wall = Obj("wall", json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 0.5}}}}),
                  {{"position", {0, 1.6, 6}}});
  Stage s({Level({{"hitSound", "thud"}}, {wall})});
  s.Frames(1);
  // No frames after the shot, because the tracer lasts only a moment and must still be there to be
  // measured.
  Shoot(s, 0);
  EXPECT_TRUE(s.Active("tracer"));
  // The wall's near face is at 6 - 0.25 = 5.75, so a streak of 5.25 begins about 0.5 in front of
  // the camera.
  EXPECT_NEAR(s.Object("tracer").LocalScale().z, 5.25f, 0.1f) << "from the muzzle to the wall";
  EXPECT_TRUE(s.Active("mark"));
  EXPECT_EQ(s.Object("mark").Parent(), s.Object("wall")) << "the decal rides with the wall";
  // A hair in front of the face at 5.75.
  EXPECT_NEAR(s.Object("mark").Position().z, 5.74f, 0.02f);
  ASSERT_EQ(s.Count("sound"), 1) << "the hit sound, through the pool's speaker";
  EXPECT_NE(s.Events("sound")[0].detail.find("speaker plays thud"), std::string::npos);
  s.Frames(5);
  EXPECT_FALSE(s.Active("tracer")) << "the streak is gone in a moment";
  EXPECT_EQ(s.Object("tracer").Parent(), s.Object("pool"));
}

TEST_F(Weapons, KeepsToTheFireRateAndTheAmmunition) {
  Stage s({Level(
      {{"fireInterval", 0.25}, {"ammo", 3}},
      {Target("zombie", {0, 1.6f, 5}, {{"health", 1000}}),
       Obj("weaponLabel", json::array({{{"type", "TextLabel"}}})),
       Obj("hud", json::array({{{"type", "PlayerHud"}, {"weaponLabel", "weaponLabel"}}}))})});
  s.Frames(1);
  // An interval of 0.25 s is shown as its inverse, 4 shots a second.
  EXPECT_EQ(s.Text("weaponLabel"), "Gun 4/s 3 left");
  // Fifteen presses of two frames are 30 frames. Shots go off at 0 and 0.25 s, and the next would
  // be due only at 0.5 s.
  for (int press = 0; press < 15; ++press) Shoot(s);  // pressed every other frame, 0.5 s
  EXPECT_FLOAT_EQ(s.Get<kit::Enemy>("zombie").health, 1000 - 2 * 25) << "a shot per 0.25 s";
  s.Seconds(1);
  // 120 frames are 2 s, time enough for eight shots, but only one round of the three is left.
  for (int press = 0; press < 60; ++press) Shoot(s);
  EXPECT_FLOAT_EQ(s.Get<kit::Enemy>("zombie").health, 1000 - 3 * 25) << "three shots in all";
  EXPECT_EQ(s.Text("weaponLabel"), "Gun 4/s 0 left");
}

TEST_F(Weapons, AnArrowSticksInWhatItHitsAndHurtsAnEnemy) {
  json crate = Obj("crate", json::array({{{"type", "BoxCollider"}}}), {{"position", {0, 1.6, 5}}});
  Stage s({Level({{"kind", "Bow"}, {"damage", 30}}, {crate})});
  s.Frames(1);
  // An arrow takes time to arrive, unlike a gun shot, so half a second passes before the checks.
  Shoot(s, 30);
  ASSERT_TRUE(s.Active("arrow"));
  EXPECT_EQ(s.Object("arrow").Parent(), s.Object("crate"));
  EXPECT_TRUE(s.Get<kit::Arrow>("arrow").body()->isKinematic());
  // The arrow is 0.6 long, so its tip is 0.3 ahead of its centre. The crate's near face is at 5 -
  // 0.5 = 4.5.
  EXPECT_NEAR(s.Object("arrow").Position().z + 0.3f, 4.5f, 0.05f) << "its tip in the face";

  // The next shot needs a second arrow: a copy of the pool's own.
  s.Object("crate").SetActive(false);
  Stage t({Level({{"kind", "Bow"}, {"damage", 30}}, {Target("zombie", {0, 1.6f, 6})})});
  t.Frames(1);
  Shoot(t, 30);
  // 100 - 30: the hit counts once, though the arrow stays in the enemy.
  EXPECT_FLOAT_EQ(t.Get<kit::Enemy>("zombie").health, 70);
  EXPECT_EQ(t.Object("arrow").Parent(), t.Object("zombie"));
}

TEST_F(Weapons, AnArrowInAPickupDropsFreeWhenThePickupIsTaken) {
  // The box's near face is at 1.8 - 0.5 = 1.3 from the camera, within reach of the use action.
  json keyBox =
      Obj("keyBox",
          json::array({{{"type", "BoxCollider"}}, {{"type", "KeyPickup"}, {"itemName", "cellar"}}}),
          {{"tag", "Usable"}, {"position", {0, 1.6, 1.8}}});
  Stage s({Level({{"kind", "Bow"}}, {keyBox})});
  s.Frames(1);
  Shoot(s, 10);
  // The arrow has to be the box's child before the pickup, or the rest would show nothing.
  ASSERT_EQ(s.Object("arrow").Parent(), s.Object("keyBox"));
  s.Hold("Use");
  s.Frames(1);
  s.Release("Use");
  s.Frames(1);
  EXPECT_FALSE(s.Exists("keyBox"));
  // Destroying the box takes its children with it, so the arrow survives only if it is unparented
  // first.
  ASSERT_TRUE(s.Exists("arrow")) << "handed back before the box went";
  EXPECT_FALSE(s.Object("arrow").Parent());
  EXPECT_TRUE(s.Get<kit::Arrow>("arrow").falling);
  // A body that is no longer kinematic can fall again.
  EXPECT_FALSE(s.Get<kit::Arrow>("arrow").body()->isKinematic());
}

TEST_F(Weapons, TheHudShowsHealthAndFlashesWhenThePlayerIsHurt) {
  Stage s({Level(json::object(), {Obj("healthLabel", json::array({{{"type", "TextLabel"}}})),
                                  Obj("flash", json::array({{{"type", "Image"}}})),
                                  Obj("hud", json::array({{{"type", "PlayerHud"},
                                                           {"healthLabel", "healthLabel"},
                                                           {"hurtFlash", "flash"}}}))})});
  s.Frames(1);
  EXPECT_EQ(s.Text("healthLabel"), "Health 100");
  // The flash starts clear: the player's first health reading does not count as a hurt.
  EXPECT_FLOAT_EQ(s.Get<Image>("flash").color().a, 0);
  // 100 - 12.5 = 87.5, which the label shows as 88.
  s.Get<kit::Player>("player").TakeDamage(12.5f);
  s.Frames(1);
  EXPECT_EQ(s.Text("healthLabel"), "Health 88");
  EXPECT_GT(s.Get<Image>("flash").color().a, 0.3f);
  EXPECT_GT(s.Get<Image>("flash").color().r, 0.5f);
  // Half a second is enough for the flash to go from its peak back to an alpha of 0.
  s.Seconds(0.5);
  EXPECT_FLOAT_EQ(s.Get<Image>("flash").color().a, 0) << "faded out";
  // Far more than is left, and the label still stops at 0 and shows no negative number.
  s.Get<kit::Player>("player").TakeDamage(500);
  s.Frames(1);
  EXPECT_EQ(s.Text("healthLabel"), "Health 0");
}

}  // namespace
}  // namespace fp::test
