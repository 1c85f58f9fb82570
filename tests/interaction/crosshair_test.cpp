// The crosshair's reach, what it keeps on a plain wall, and press against hold.
#include <gtest/gtest.h>

#include "interaction/door_script.h"
#include "interaction/drawer.h"
#include "tests/interaction/interaction_stage.h"

namespace fp::test {
namespace {

using interaction::DoorScript;
using nlohmann::json;

// The view sits at (0, 1.6, 0) and looks along +z; `yaw` turns it (90 looks along +x).
void Look(Stage& s, float yaw) { s.Object("view").SetLocalRotation(Euler(0, yaw, 0)); }

bool HandShown(Stage& s) {
  EXPECT_NE(s.Active("hand"), s.Active("crosshair")) << "one of the two at a time";
  return s.Active("hand");
}

// A door whose near face lies `distance` units ahead of the view.
std::vector<json> DoorAhead(float distance) {
  return DoorProp("door", json::object(), {{"position", {0, 1.6, distance + 0.05}}});
}

TEST(Crosshair, TheHandShowsForAPropWithinThreeUnits) {
  const std::pair<float, bool> cases[] = {{2.9f, true}, {3.1f, false}};
  for (const auto& [distance, shown] : cases) {
    SCOPED_TRACE(distance);
    Stage s({Level(DoorAhead(distance))});
    s.Frames(2);
    EXPECT_EQ(HandShown(s), shown);
  }
}

TEST(Crosshair, APlainWallKeepsWhatThePropLeftUntilTheRayHitsNothing) {
  std::vector<json> objects = DoorAhead(2);
  objects.push_back(Obj("wall", json::array({{{"type", "BoxCollider"}, {"size", {0.2, 3, 3}}}}),
                        {{"position", {1.5, 1.6, 0}}}));
  Stage s({Level(objects)});
  s.Frames(2);
  ASSERT_TRUE(HandShown(s));
  Look(s, 90);  // onto the wall, 1.4 units away
  s.Frames(3);
  EXPECT_TRUE(HandShown(s));
  s.Hold("Use");
  s.Frames(1);
  s.Release("Use");
  EXPECT_TRUE(s.Events("missing").empty()) << "a press on a wall does nothing";
  Look(s, 180);  // into the empty room
  s.Frames(1);
  EXPECT_FALSE(HandShown(s));
  Look(s, 90);
  s.Frames(1);
  EXPECT_FALSE(HandShown(s)) << "the wall does not bring the hand back either";
}

TEST(Crosshair, OnlyAPressTogglesAndEachPressOnce) {
  std::vector<json> objects = DoorAhead(2);
  objects.push_back(
      Obj("drawer",
          json::array({{{"type", "Drawer"}, {"openDistance", 0.4}, {"openSpeed", 1}},
                       {{"type", "BoxCollider"}, {"size", {0.5, 0.3, 0.5}}}}),
          {{"tag", "Drawer"}, {"position", {-2, 1.6, 0}}, {"rotation", {0, -90, 0}}}));
  Stage s({Level(objects)});
  s.Frames(1);
  s.Hold("Use");
  s.Frames(1);
  auto& door = s.Get<DoorScript>("door");
  EXPECT_TRUE(door.open) << "the press";
  s.Frames(10);
  EXPECT_TRUE(door.open) << "holding does not repeat";
  Look(s, -90);  // turn onto the drawer, still holding
  s.Frames(30, 0.02f);
  EXPECT_NEAR(s.Object("drawer").Position().x, -2.0f, 1e-5f);
  s.Release("Use");
  s.Frames(1);
  s.Hold("Use");
  s.Frames(1);
  s.Release("Use");
  s.Frames(30, 0.02f);
  EXPECT_NEAR(s.Object("drawer").Position().x, -1.6f, 1e-4f) << "a new press opens it";

  Look(s, 0);  // back onto the door mid-swing: one press turns it back
  s.Hold("Use");
  s.Frames(1);
  s.Release("Use");
  EXPECT_FALSE(door.open);
  EXPECT_EQ(Plays(s, "creak"), 2);
}

TEST(Crosshair, APropTaggedWithoutItsBehaviourFailsAfterTheHandShows) {
  Stage s({Level({Obj("fake", json::array({{{"type", "BoxCollider"}}}),
                      {{"tag", "Radio"}, {"position", {0, 1.6, 2}}})})});
  s.Frames(1);
  s.Hold("Use");
  s.Frames(1);
  EXPECT_TRUE(HandShown(s));
  ASSERT_EQ(s.Events("missing").size(), 1u);
  EXPECT_NE(s.Events("missing")[0].detail.find("InteractionScript"), std::string::npos);
}

}  // namespace
}  // namespace fp::test
