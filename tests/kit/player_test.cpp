// The player's health, death and restart, seen through the fade controller it calls.
#include "kit/player.h"

#include <gtest/gtest.h>

#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;
using Calls = std::vector<std::string>;

// These must match FakeFader's wording to the letter. The name appears twice because the fade
// object itself carries the image.
const std::string kBind = "bind fade image of fade";
// The rig sets no fade lengths, so 1.5 here and 1.2 below are the player's own defaults. Both
// fades are given opaque black.
const std::string kFadeIn = "fade in from (0, 0, 0, 1) over 1.5";
const std::string kStop = "stop fades";
const std::string kFadeOut = "fade out from (0, 0, 0, 1) over 1.2";

class PlayerFades : public testing::Test {
 protected:
  void SetUp() override { PrepareKitTest(); }
};

TEST_F(PlayerFades, StartFadesInThenDeathAndRestartFadeOutAfterStoppingFades) {
  Stage s({Scene("level", PlayerRig({{"health", 50}}))});
  // The player's start, which binds the fade object and fades in, runs within this frame.
  s.Frames(1);
  EXPECT_EQ(FakeFader::Calls(), (Calls{kBind, kFadeIn}));

  auto& player = s.Get<kit::Player>("player");
  // 50 - 30 leaves 20, and the second hit of 20 then brings it to exactly 0.
  s.Object("player").SendMessage("TakeDamage", Arg::Float(30));
  EXPECT_FALSE(player.dead());
  EXPECT_EQ(FakeFader::Calls().size(), 2u) << "a hit that leaves hit points changes no fade";

  s.Object("player").SendMessage("TakeDamage", Arg::Float(20));
  EXPECT_TRUE(player.dead()) << "exactly 0 hit points is death";
  EXPECT_EQ(FakeFader::Calls(), (Calls{kBind, kFadeIn, kStop, kFadeOut}));

  s.Object("player").SendMessage("TakeDamage", Arg::Float(10));
  s.Object("player").SendMessage("Kill");
  EXPECT_EQ(FakeFader::Calls().size(), 4u) << "the player dies once";

  // As if restarted from a paused game: Restart has to set time running again, and it fades out
  // even though the player is already dead.
  Time::SetScale(0);
  s.Object("player").SendMessage("Restart");
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(FakeFader::Calls(), (Calls{kBind, kFadeIn, kStop, kFadeOut, kStop, kFadeOut}));
}

TEST_F(PlayerFades, KillTakesWhateverHitPointsAreLeft) {
  // Less than one hit point, so a kill that waited for whole points would show here.
  Stage s({Scene("level", PlayerRig({{"health", 0.5}}))});
  s.Frames(1);
  s.Object("player").SendMessage("Kill");
  EXPECT_TRUE(s.Get<kit::Player>("player").dead());
  EXPECT_EQ(FakeFader::Calls().back(), kFadeOut);
}

TEST_F(PlayerFades, MissingFadeObjectOrControllerStopsTheStartWithAReport) {
  // The first has no fade object at all; the second names an object that exists but carries no
  // fade controller.
  for (json fade : {json(nullptr), json("camera")}) {
    SCOPED_TRACE(fade.dump());
    Stage s({Scene("level", PlayerRig({{"fadeObject", fade}}))});
    s.Frames(2);
    EXPECT_TRUE(FakeFader::Calls().empty());
    // One report after two frames: the failed start is not tried again.
    ASSERT_EQ(s.Count("missing"), 1);
    EXPECT_NE(s.Events("missing")[0].detail.find("Player.OnStart"), std::string::npos);
  }
}

}  // namespace
}  // namespace fp::test
