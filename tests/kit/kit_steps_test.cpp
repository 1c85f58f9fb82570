// The kit's input-script steps: "damage" hurts what takes damage, "kill_player" kills
// the player found through the main camera; a step that cannot act says why.
#include "apps/kit_steps.h"

#include <gtest/gtest.h>

#include "engine/script.h"
#include "kit/player.h"
#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

TEST(KitSteps, DamageAndKillPlayerActAndFaultyStepsAreReported) {
  PrepareKitTest();
  app::RegisterKitSteps();
  auto objects = PlayerRig();
  objects.push_back(Obj("zombie", json::array({{{"type", "Enemy"}, {"health", 30}}})));
  Stage s({Scene("level", objects)});
  engine::Script script(json::parse(R"({"steps": [
      {"frame": 2, "damage": "zombie", "amount": 30},
      {"frame": 2, "damage": "nobody", "amount": 1},
      {"frame": 2, "damage": "fade", "amount": 1},
      {"frame": 2, "damage": "zombie"},
      {"frame": 3, "kill_player": true}]})"),
                        "kit.json");
  for (long frame = 1; frame <= 3; ++frame) {
    script.BeforeFrame(s.engine(), frame, (frame - 1) / 60.0);
    s.Frames(1);
  }
  EXPECT_FALSE(s.Active("zombie"));
  EXPECT_TRUE(s.Get<kit::Player>("player").dead());
  ASSERT_EQ(script.failures().size(), 3u);
  EXPECT_NE(script.failures()[0].find("no object 'nobody' to damage"), std::string::npos);
  EXPECT_NE(script.failures()[1].find("object 'fade' has nothing that takes damage"),
            std::string::npos);
  EXPECT_NE(script.failures()[2].find("needs an object id and a number \"amount\""),
            std::string::npos);
}

}  // namespace
}  // namespace fp::test
