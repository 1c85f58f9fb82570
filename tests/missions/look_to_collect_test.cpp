// Look-to-collect pickups: the view ray, the hand icon, and taking with "Use" held.
#include <gtest/gtest.h>

#include "tests/missions/mission_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Checks what a pickup on the view does with the object its ray meets. LookLevel places the view
// and the icon, BoxAhead and Hud supply targets and a counter, and each test then steps frames of
// fixed length. Two frames usually pass before "Use" matters, so the colliders are there and the
// icon has settled. A take shows up in several places: the object is gone, a sound event is
// logged, and the onDie call raises a tally that reaches the label a frame later.
constexpr float kFrame = 0.02f;  // one physics step per frame, so colliders are in place

/// A view "eye" at the origin looking along +z with `pickups` on it, the hand icon,
/// and `objects` in front.
json LookLevel(json pickups, std::vector<json> objects) {
  objects.push_back(Obj("eye", pickups));
  objects.push_back(Obj("icon", json::array(), {{"active", false}}));
  return Scene("level", objects);
}

// The onDie entry calls into "hud", so a level using this pickup also needs Hud(). It is an array
// because LookLevel passes it on as the component list, and a test can edit entry 0.
json FuseLook() {
  return json::array({{{"type", "FuseRaycast"},
                       {"fuseSound", "fuse_clip"},
                       {"handIconObject", "icon"},
                       {"onDie", json::array({{{"target", "hud"}, {"op", "GetThoseFuses"}}})}}});
}

// Label and counter sit on one object, so the number of fuses taken can be read as the text of
// "hud".
json Hud() { return Obj("hud", json::array({{{"type", "TextLabel"}}, {{"type", "FuseMission"}}})); }

/// A small box whose near face is `distance` units straight ahead of the eye.
json BoxAhead(const std::string& id, float distance, const std::string& tag = "Fuse",
              float sideways = 0) {
  // The centre lies half the box depth behind the near face: a distance of 4.9 puts the centre at
  // 5.0 and the face at 4.9.
  return Obj(id, json::array({{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}}),
             {{"tag", tag}, {"position", {sideways, 0, distance + 0.1f}}});
}

TEST(LookToCollect, TheIconShowsOnlyForAnItemOfTheTagWithinFiveUnits) {
  struct Case {
    const char* what;
    std::vector<json> objects;
    bool icon;
  };
  // The first two cases stand on either side of the five unit limit. The wall is nearer than the
  // fuse, so the ray must stop at the first thing it meets rather than search on for the tag.
  const Case cases[] = {
      {"a fuse at 4.9", {BoxAhead("fuse", 4.9f)}, true},
      {"a fuse at 5.1", {BoxAhead("fuse", 5.1f)}, false},
      {"a wall before the fuse",
       {BoxAhead("fuse", 4.0f), BoxAhead("wall", 3.0f, "Untagged")},
       false},
      {"an objective item", {BoxAhead("item", 2.0f, "Objective")}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<json> objects = c.objects;
    objects.push_back(Hud());
    Stage s({LookLevel(FuseLook(), objects)});
    // The icon starts in the state opposite to the expected one, so both showing and hiding have
    // to be done by the pickup.
    s.Object("icon").SetActive(!c.icon);
    s.Frames(2, kFrame);
    EXPECT_EQ(s.Active("icon"), c.icon);
    EXPECT_EQ(s.Count("sound"), 0) << "nothing taken without Use";
  }
}

TEST(LookToCollect, UseHeldTakesTheItemInThatFrameWithTheSoundAtTheCamera) {
  Stage s({LookLevel(FuseLook(), {Hud(), BoxAhead("fuse", 3.0f)})});
  s.Frames(2, kFrame);
  s.Hold("Use");
  s.Frames(1, kFrame);
  EXPECT_FALSE(s.Exists("fuse"));
  EXPECT_FALSE(s.Active("icon"));
  auto sounds = s.Events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].value, "fuse_clip");
  // The sound belongs to the eye at the origin, not to the fuse three units ahead.
  EXPECT_NE(sounds[0].detail.find("at (0.00, 0.00, 0.00)"), std::string::npos) << sounds[0].detail;
  // The take happened in the previous frame; the label needs one more to show the raised tally.
  s.Frames(1, kFrame);
  EXPECT_EQ(s.Text("hud"), "1");
}

TEST(LookToCollect, SweepingWithUseHeldTakesOneItemPerFrameOnIt) {
  // Three fuses to the right; the view turns onto each in turn, Use held from before.
  Stage s({LookLevel(FuseLook(), {Hud(), BoxAhead("f1", 3, "Fuse", 1), BoxAhead("f2", 3, "Fuse", 2),
                                  BoxAhead("f3", 3, "Fuse", 3)})});
  // A yaw of -90 turns the view from +z to -x, while the fuses lie towards +x, so holding "Use"
  // takes nothing yet.
  s.Object("eye").SetRotation(Euler(0, -90, 0));  // looking away
  s.Hold("Use");
  s.Frames(2, kFrame);
  EXPECT_EQ(s.Count("sound"), 0);
  for (int i = 1; i <= 3; ++i) {
    // Boxes made for distance 3 reach from z 3.0 to 3.2, so this aims at the middle of the back
    // face. For the farthest fuse that point is about 4.4 away, still within reach.
    Vec3 to = Vec3(i, 0, 3.2f);
    s.Object("eye").SetRotation(LookRotation(to));
    s.Frames(1, kFrame);
    EXPECT_FALSE(s.Exists("f" + std::to_string(i)));
    EXPECT_EQ(s.Count("sound"), i);
  }
  s.Frames(1, kFrame);
  EXPECT_EQ(s.Text("hud"), "3");
}

TEST(LookToCollect, AnItemOnARigidBodyIsFoundAndRemovedThroughTheBody) {
  // The tag is on the body's object while the collider sits on an untagged child. The ray hits the
  // lid, so both the tag check and the removal have to go through the body. Being kinematic, the
  // crate does not fall out of view.
  json body = Obj("crate", json::array({{{"type", "RigidBody"}, {"isKinematic", true}}}),
                  {{"tag", "Fuse"}, {"position", {0, 0, 3}}});
  body["children"] = json::array({Obj("lid", json::array({{{"type", "BoxCollider"}}}))});
  Stage s({LookLevel(FuseLook(), {Hud(), body})});
  s.Frames(2, kFrame);
  EXPECT_TRUE(s.Active("icon")) << "the untagged lid belongs to a fuse";
  s.Hold("Use");
  s.Frames(1, kFrame);
  EXPECT_FALSE(s.Exists("crate"));
  EXPECT_FALSE(s.Exists("lid"));
}

TEST(LookToCollect, TwoMembersForOneTagBothTakeTheSameItemInOneFrame) {
  // Both members look for the same tag from the same eye. The first take must not hide the item
  // from the second within that frame, so two sounds and two tallies are due.
  json pickups =
      json::array({{{"type", "MissionRaycast"},
                    {"objSound", "a"},
                    {"handIconObject", "icon"},
                    {"onDie", json::array({{{"target", "hud"}, {"op", "PickupItemObj"}}})}},
                   {{"type", "ObjectiveScript"},
                    {"objSound", "b"},
                    {"handIconObject", "icon"},
                    {"onDie", json::array({{{"target", "hud"}, {"op", "GetObjItems"}}})}}});
  json hud = Obj("hud", json::array({{{"type", "TextLabel"}},
                                     {{"type", "ObjectiveMission"}},
                                     {{"type", "MissionCanvas"}}}));
  Stage s({LookLevel(pickups, {hud, BoxAhead("item", 2, "Objective")})});
  s.Frames(2, kFrame);
  s.Hold("Use");
  s.Frames(1, kFrame);
  EXPECT_EQ(s.Count("sound"), 2);
  // The two counters share one label, so the class-wide tallies are read directly. Both are named
  // objCount but are stored per class.
  EXPECT_EQ(ClassTally("ObjectiveMission", "objCount"), 1);
  EXPECT_EQ(ClassTally("MissionCanvas", "objCount"), 1);
  EXPECT_FALSE(s.Exists("item"));
}

TEST(LookToCollect, WithoutTheIconNothingIsTaken) {
  json pickups = FuseLook();
  // Without the icon reference the pickup stops before the take, although the fuse is in range and
  // "Use" is held throughout. The fault is reported instead.
  pickups[0].erase("handIconObject");
  Stage s({LookLevel(pickups, {Hud(), BoxAhead("fuse", 2)})});
  s.Hold("Use");
  s.Frames(3, kFrame);
  EXPECT_TRUE(s.Exists("fuse"));
  EXPECT_EQ(s.Count("sound"), 0);
  EXPECT_GE(s.Count("missing"), 1);
}

}  // namespace
}  // namespace fp::test
