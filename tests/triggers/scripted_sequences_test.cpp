// The jumpscare, the counting demonstration sequence and the time-scale reset.
#include <gtest/gtest.h>

#include "tests/triggers/trigger_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

TEST(JumpTrigger, ShowsTheScareOnceAndRemovesItTheSetTimeAfterTheFirstEntry) {
  Stage s({Scene(
      "level",
      {Volume("scare", {Comp("JumpTrigger", {{"JumpscareOBJ", "ghost"}, {"jumpScareTime", 0.5}})}),
       Thing("ghost"), Body("player", "Player"), Body("zombie", "Enemy")})});
  s.Frames(1);
  EXPECT_FALSE(s.Active("ghost"));
  Enter(s, "scare", "zombie");
  EXPECT_FALSE(s.Active("ghost")) << "only the player scares";
  Enter(s, "scare", "player");
  EXPECT_TRUE(s.Active("ghost"));
  Steps(s, 0.3);
  Enter(s, "scare", "player");
  Time::SetScale(0);  // paused: the scare stays on screen
  // 120 frames are 2 s of real time, four times the wait, so a wait that ignored the time scale
  // would end here.
  s.Frames(120);
  Time::SetScale(1);
  Steps(s, 0.1);
  EXPECT_TRUE(s.Exists("ghost")) << "0.4 s of play after the first entry";
  Steps(s, 0.2);
  EXPECT_FALSE(s.Exists("ghost"));
  EXPECT_FALSE(s.Exists("scare"));
}

TEST(CorroutineExamples, CountsUntilStoppedByNameAndAlternatePressesSwitchIt) {
  // One whole press: down for a frame, then released, so that the next call counts as a new press.
  auto press = [](Stage& s) {
    s.Hold("Fire");
    s.Frames(1);
    s.Release("Fire");
  };
  Stage s({Scene("level",
                 {Obj("demo", json::array({Comp("CorroutineExamples", {{"startCou", true}})}))})});
  s.Frames(1);
  press(s);
  // Counts come about a second apart, so stopping at 2.5 s falls between two of them. The 5 s that
  // follow would reveal a sequence still running.
  s.Seconds(2.5);
  press(s);
  s.Seconds(5);
  EXPECT_EQ(s.Log(), (std::vector<std::string>{"1", "2"})) << "stopped after 2.5 s";

  press(s);  // started again; the round after "3" is restarted by name and still stops
  // Long enough for 1, 2, 3 and the first count of the next round.
  s.Seconds(4.5);
  press(s);
  s.Seconds(5);
  EXPECT_EQ(s.Log(), (std::vector<std::string>{"1", "2", "1", "2", "3", "1"}));

  Stage fresh({Scene("level", {Obj("demo", json::array({Comp("CorroutineExamples")}))})});
  fresh.Frames(1);
  press(fresh);
  fresh.Seconds(1.5);
  EXPECT_TRUE(fresh.Log().empty()) << "by default the first press stops what is not running";
  press(fresh);
  fresh.Seconds(1.5);
  EXPECT_EQ(fresh.Log(), std::vector<std::string>{"1"});
}

// The object begins inactive, so its start is held back and the scale of 0 survives two frames
// until it is activated.
TEST(PlayAnim, RunsAFrozenGameAgainWhenItsObjectStarts) {
  Stage s({Scene("level", {Obj("clock", json::array({Comp("PlayAnim")}), {{"active", false}})})});
  Time::SetScale(0);
  s.Frames(2);
  EXPECT_EQ(Time::Scale(), 0.0f);
  s.Object("clock").SetActive(true);
  s.Frames(1);
  EXPECT_EQ(Time::Scale(), 1.0f);
}

}  // namespace
}  // namespace fp::test
