// Objects that become live or not live in the middle of play: switched on inside a
// physics step, or carried in and out of inactive groups by a change of parent.
#include <gtest/gtest.h>

#include "tests/engine/probe_behaviours.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Checks what objects hear and run when they become live during play. One half walks a player into
// a volume that switches on a second volume already surrounding the player, at several frame
// rates. The other half moves probe objects in and out of an inactive group and reads the hook
// calls they leave in a shared journal. The journal has to be cleared before each step whose calls
// are to be judged.
json Volume(Vec3 size) {
  return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}};
}
json At(Vec3 p) { return json::array({p.x, p.y, p.z}); }

/// A level whose exit starts switched off: walking into the hall's volume switches it
/// on, and the exit's own volume already holds the player when it does. The player is
/// a kinematic body carried one metre a second along x towards the hall.
json LevelWithLateExit() {
  // The clip's event sits at its very end, so the level change it leads to comes one second after
  // the trigger.
  json fade = {
      {"type", "Animator"},
      {"clips",
       json::array({{{"name", "FadeOut"},
                     {"trigger", "FadeOut"},
                     {"length", 1.0},
                     {"events", json::array({{{"time", 1.0}, {"op", "OnFadeComplete"}}})}}})}};
  // The hall reaches 0.5 units from the origin and the exit 2. The player starts at x = -1 with a
  // half width of 0.25, so it stands inside the exit's volume from the start and touches the hall
  // once x passes -0.75.
  return Scene(
      "level",
      {Obj("player",
           json::array({{{"type", "BoxCollider"}, {"size", {0.5, 1.8, 0.5}}},
                        {{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}}}),
           {{"tag", "Player"}, {"position", At(Vec3(-1.0f, 0, 0))}}),
       Obj("hall",
           json::array({Volume(Vec3(1)), {{"type", "CallToEndTrigger"}, {"ObjTrigger", "exit"}}})),
       Obj("exit",
           json::array({Volume(Vec3(4)),
                        {{"type", "EnterUnlockLevel"},
                         {"releasedLevel", 7},
                         {"nextLevel", "next"},
                         {"animator", "exit"}},
                        fade}),
           {{"active", false}})});
}

class LateTrigger : public testing::TestWithParam<int> {};

TEST_P(LateTrigger, HearsTheBodyAlreadyInsideAtAnyFrameRate) {
  const float dt = 1.0f / static_cast<float>(GetParam());
  Stage s({LevelWithLateExit(), Scene("next", {})});
  SceneObject player = s.Object("player");
  for (double t = 0; t < 1.0; t += dt) {
    Vec3 p = player.Position();
    // The player stops at x = 0, inside both volumes, so neither is left again and a repeated
    // enter event would be an error.
    player.SetPosition(Vec3(std::min(p.x + dt, 0.0f), 0, 0));
    s.Frames(1, dt);
  }
  std::vector<std::string> entered;
  for (const auto& e : s.Events("trigger"))
    if (e.value == "OnTriggerEnter") entered.push_back(e.detail);
  EXPECT_EQ(entered, (std::vector<std::string>{"player enters hall", "player enters exit"}));
  EXPECT_EQ(s.Count("animator-trigger"), 1) << "the exit fires once, on entering";
  EXPECT_EQ(s.engine().settings().GetInt("Level"), 7);
  // The fade lasts one second, so 1.2 seconds covers it even if it had only just begun.
  s.Seconds(1.2, dt);
  EXPECT_EQ(Scenes::ActiveName(), "next");
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, LateTrigger, testing::Values(20, 30, 60));

class Reparenting : public testing::Test {
 protected:
  // The probe type must be registered before a stage names it, and the journal outlives a single
  // test.
  void SetUp() override {
    RegisterProbes();
    Journal().clear();
  }
  static json Probed(const std::string& id, json extra = json::object()) {
    return Obj(id, json::array({{{"type", "Probe"}}}), extra);
  }
};

TEST_F(Reparenting, OutOfAnInactiveGroupWakesAndStartsTheObject) {
  Stage s({Scene("a", {Obj("group", json::array(),
                           {{"active", false}, {"children", json::array({Probed("crate")})}}),
                       Probed("shelf")})});
  s.Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"shelf wake", "shelf start", "shelf frame",
                                                 "shelf after", "shelf draw"}));
  Journal().clear();
  s.Object("crate").SetParent(s.Object("shelf"));
  // Waking happens inside SetParent, before any frame is played.
  EXPECT_EQ(Journal(), std::vector<std::string>{"crate wake"});
  s.Frames(1);
  // Entry 0 is still the wake, so the start is the first call of the new frame, ahead of the
  // shelf's hooks.
  EXPECT_EQ(Journal()[1], "crate start");
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "crate frame"), 1);
}

TEST_F(Reparenting, UnderAnInactiveParentEndsSequencesAndStopsHooks) {
  Stage s({Scene("a", {Obj("group", json::array(), {{"active", false}}), Probed("crate")})});
  s.Frames(1);
  s.Get<Probe>("crate").StartSequence("EveryFrame");
  s.Object("crate").SetParent(s.Object("group"));
  // Cleared after the move, so only calls made while under the group would show.
  Journal().clear();
  s.Frames(2);
  EXPECT_TRUE(Journal().empty()) << "no hook and no sequence step while hung under the group";
  // An empty object as parent puts the crate back at the top level.
  s.Object("crate").SetParent(SceneObject());
  s.Frames(1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "crate tick"), 0)
      << "the sequence ended; coming back does not resume it";
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "crate frame"), 1);
}

}  // namespace
}  // namespace fp::test
