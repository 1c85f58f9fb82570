// Drawers that slide in the physics steps, and the toggled props that only play.
#include "interaction/drawer.h"

#include <gtest/gtest.h>

#include "interaction/drawer_script.h"
#include "interaction/radio.h"
#include "tests/interaction/interaction_stage.h"

namespace fp::test {
namespace {

using interaction::Drawer;
using nlohmann::json;

// Facing +z into the cabinet, so opening slides toward -z. Steps of 0.02 s.
json DrawerAt(json fields, Vec3 at = Vec3(0, 1, 5)) {
  // `fields` is a copy, so adding the type leaves the caller's object unchanged.
  fields["type"] = "Drawer";
  return Obj("drawer", json::array({fields, {{"type", "BoxCollider"}}}),
             {{"tag", "Drawer"}, {"position", {at.x, at.y, at.z}}});
}

Vec3 Where(Stage& s) { return s.Object("drawer").Position(); }

TEST(Drawer, SlidesOutBackwardAtItsSpeedRestsAndReversesMidSlide) {
  Stage s({Level({DrawerAt({{"openDistance", 0.5}, {"openSpeed", 1.0}})})});
  s.Frames(1, 0.02f);
  s.Get<Drawer>("drawer").changeState();
  s.Frames(10, 0.02f);
  EXPECT_NEAR(Where(s).z, 4.8f, 1e-4f) << "1 unit/s for 0.2 s";
  s.Get<Drawer>("drawer").changeState();
  s.Frames(5, 0.02f);
  EXPECT_NEAR(Where(s).z, 4.9f, 1e-4f) << "back from where it was, at the same speed";
  // Called while the drawer is still closing, so the slide turns round at 4.9 and has 0.4 units
  // left to its open end.
  s.Get<Drawer>("drawer").openDrawer();
  s.Frames(100, 0.02f);
  EXPECT_NEAR(Where(s).z, 4.5f, 1e-4f) << "no overshoot";
  EXPECT_FLOAT_EQ(Where(s).x, 0.0f);
  s.Get<Drawer>("drawer").closeDrawer();
  s.Frames(100, 0.02f);
  EXPECT_NEAR(Where(s).z, 5.0f, 1e-4f);
}

// With `isOpen` set, the placed position is the open end, and the closed one is worked out from
// it: 5.0 + 0.4 = 5.4. The first 50 frames show that the drawer does not drift there by itself. At
// 2 units/s the slide then takes 0.2 s of the second allowed.
TEST(Drawer, PlacedOpenItsClosedPositionLiesInFrontAndItStaysOpenUntilUsed) {
  Stage s({Level({DrawerAt({{"isOpen", true}, {"openDistance", 0.4}, {"openSpeed", 2.0}})})});
  s.Frames(50, 0.02f);
  EXPECT_NEAR(Where(s).z, 5.0f, 1e-5f);
  s.Get<Drawer>("drawer").changeState();
  s.Frames(50, 0.02f);
  EXPECT_NEAR(Where(s).z, 5.4f, 1e-4f);
}

// Each case zeroes one field and keeps the other positive, so either zero alone must be enough to
// keep the drawer still.
TEST(Drawer, WithoutDistanceOrSpeedNeverMoves) {
  const json cases[] = {{{"openDistance", 0}, {"openSpeed", 1}},
                        {{"openDistance", 0.5}, {"openSpeed", 0}}};
  for (const json& fields : cases) {
    SCOPED_TRACE(fields.dump());
    Stage s({Level({DrawerAt(fields)})});
    s.Frames(1, 0.02f);
    s.Get<Drawer>("drawer").changeState();
    s.Frames(100, 0.02f);
    // Compared exactly, without a tolerance, because a drawer that never moves must not pick up
    // even a rounding error.
    EXPECT_EQ(Where(s), Vec3(0, 1, 5));
    EXPECT_TRUE(s.Events("missing").empty());
  }
}

TEST(Props, TheAnimatedDrawerDrivesItsAnimatorAndEveryUsePlaysItsClipAgain) {
  Stage s({Level(
      {Obj("cabinet",
           json::array({{{"type", "DrawerScript"}, {"myFx", "cabinet"}, {"doorSound", "slide"}},
                        {{"type", "Animator"}},
                        {{"type", "AudioSource"}}})),
       Obj("radio",
           json::array({{{"type", "Radio"}, {"myFx", "radio"}, {"radioSound", "song"}},
                        {{"type", "AudioSource"}}}),
           {{"tag", "Radio"}})})});
  s.Frames(1);
  s.Object("cabinet").SendMessage("ChangeDrawerState");
  s.Frames(1);
  EXPECT_TRUE(s.Get<Animator>("cabinet").GetBool("isOpen"));
  s.Object("cabinet").SendMessage("ChangeDrawerState");
  s.Frames(1);
  EXPECT_FALSE(s.Get<Animator>("cabinet").GetBool("isOpen"));
  EXPECT_EQ(Plays(s, "slide"), 2);

  // Both messages arrive within one frame. The two toggles cancel out, leaving `play` false, yet
  // each still starts the song, so the count is 2.
  s.Object("radio").SendMessage("ChangeRadioState");
  s.Object("radio").SendMessage("ChangeRadioState");
  EXPECT_EQ(Plays(s, "song"), 2) << "a second use does not stop the first play";
  EXPECT_FALSE(s.Get<interaction::Radio>("radio").play);
}

}  // namespace
}  // namespace fp::test
