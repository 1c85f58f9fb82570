// Level exits: what sets each one off, the fade-out that ends in the scene change,
// and the track-1 raise that does not wait for it.
#include <gtest/gtest.h>

#include "tests/progression/progression_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

/// A level "level" holding the player, an enemy, a prop and the exit "exit" of class
/// `cls` (with `fields`), its fade animator on the same object; the next scene is
/// "next". The stored "Level" is `stored` when the level wakes.
std::unique_ptr<Stage> ExitLevel(const std::string& cls, json fields,
                                 std::optional<int> stored = std::nullopt, bool withAnimator = true,
                                 bool active = true) {
  fields["type"] = cls;
  // The collider is a trigger volume, which Touch looks up on the exit by its id. The exit class
  // sits on the same object and receives the trigger call.
  json components = json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, fields});
  if (withAnimator) components.push_back(FadeAnimator());
  // The stage starts in the empty "boot" scene, so that a value can be stored before anything in
  // "level" wakes.
  auto s = std::make_unique<Stage>(std::initializer_list<json>{
      Scene("boot", {}),
      Scene("level", {Body("player"), Body("enemy", "Enemy"), Body("prop", "Untagged"),
                      Obj("exit", components, {{"active", active}})}),
      Scene("next", {})});
  // This has to come before Enter, because the exit classes copy the stored level into their
  // mirror when their object wakes.
  if (stored) Settings::SetInt("Level", *stored);
  Enter(*s, "level");
  s->Frames(1);
  return s;
}
json Unlocking(int level, bool animator = true) {
  json f = {{"releasedLevel", level}, {"nextLevel", "next"}};
  // Left out, the field stays unset and the exit has no animator to call, even if the object
  // carries one.
  if (animator) f["animator"] = "exit";
  return f;
}

// The trace keeps its events, so this stays true once any fade has been triggered in the stage.
bool FadeStarted(Stage& s) { return s.Count("animator-trigger") > 0; }

// The trigger call itself checks both the body and the held key. The enemy with Use and the player
// without it must both leave the level as it is.
TEST(LevelExits, EndUnlockLevelNeedsThePlayerAndUseInTheSameStep) {
  struct Case {
    const char* body;
    bool use;
    bool fires;
  };
  const Case cases[] = {{"player", false, false}, {"enemy", true, false}, {"player", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.body) + (c.use ? " with Use" : " without Use"));
    auto stage = ExitLevel("EndUnlockLevel", Unlocking(5));
    Stage& s = *stage;
    if (c.use) s.Hold("Use");
    Touch(s, "exit", c.body, TriggerEvent::Stay);  // a single physics step
    // Use is let go before time moves on, so what follows can only come from that one step.
    s.Release("Use");
    EXPECT_EQ(FadeStarted(s), c.fires);
    // Checked before any frame has run. The raise happens in the trigger call, while the scene
    // change waits for the fade.
    EXPECT_EQ(Stored(s, "Level"), c.fires ? std::optional<int>(5) : std::nullopt);
    // The fade clip lasts 1.0 second and calls OnFadeComplete at its end, so 1.1 seconds is just
    // enough for the load.
    s.Seconds(1.1);
    EXPECT_EQ(Scenes::ActiveName(), c.fires ? "next" : "level");
  }
}

TEST(LevelExits, EnterUnlockLevelFiresForThePlayerOnlyAndNeverLowersTheTrack) {
  // The exit's number 4 is below the stored 6. The exit must still fade and load the next scene,
  // but leave the 6 alone.
  auto stage = ExitLevel("EnterUnlockLevel", Unlocking(4), 6);
  Stage& s = *stage;
  Touch(s, "exit", "enemy", TriggerEvent::Enter);
  EXPECT_FALSE(FadeStarted(s));
  Touch(s, "exit", "player", TriggerEvent::Enter);
  EXPECT_TRUE(FadeStarted(s));
  s.Seconds(1.1);
  EXPECT_EQ(Scenes::ActiveName(), "next");
  EXPECT_EQ(Stored(s, "Level"), 6);
}

// This exit needs no trigger call. Being switched on is enough, and while it is inactive it does
// nothing, as the five idle frames show.
TEST(LevelExits, EndAutoUnlockLevelActsFromItsFirstFrameAfterActivation) {
  auto stage = ExitLevel("EndAutoUnlockLevel", Unlocking(3), std::nullopt, true, false);
  Stage& s = *stage;
  s.Frames(5);
  EXPECT_FALSE(Stored(s, "Level"));
  s.engine().trace().SetTraceAll(true);
  s.Object("exit").SetActive(true);
  s.Frames(1);
  EXPECT_EQ(Stored(s, "Level"), 3);
  const long commits = s.engine().settings().commits();
  s.Frames(30);
  // One write in the frame of activation and 30 in the frames after it make 31.
  EXPECT_EQ(s.Count("setting"), 31) << "written again every frame";
  EXPECT_EQ(s.engine().settings().commits(), commits) << "an unchanged value costs no disk work";
  // The fade trigger is set again on every one of these frames. If that restarted the clip, its
  // end would never come and the level would not change.
  s.Seconds(0.6);
  EXPECT_EQ(Scenes::ActiveName(), "next") << "the fade set again every frame still ends";
}

// Each class uses its animator before it raises the track, so a missing animator ends the call
// with nothing stored.
TEST(LevelExits, AMissingAnimatorStopsTheRaiseOfThatCall) {
  struct Case {
    const char* cls;
    TriggerEvent event;
  };
  const Case cases[] = {{"EndUnlockLevel", TriggerEvent::Stay},
                        {"EnterUnlockLevel", TriggerEvent::Enter},
                        {"EndAutoUnlockLevel", TriggerEvent::Stay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    // Both the animator field and the animator component are left out.
    auto stage = ExitLevel(c.cls, Unlocking(5, false), std::nullopt, false);
    Stage& s = *stage;
    s.Hold("Use");
    // EndAutoUnlockLevel acts from its own frames, so the event listed for it is only a filler.
    // The other two need this call.
    Touch(s, "exit", "player", c.event);
    s.Frames(3);
    EXPECT_GE(s.Count("missing"), 1);
    EXPECT_FALSE(Stored(s, "Level"));
  }
}

TEST(LevelExits, AnyBodyEnteringEndUnlockLevelNewEndsTheLevelWithoutTouchingTheTrack) {
  // No releasedLevel is given, since this class only fades and loads. The body used is the
  // untagged prop, which shows that no tag is checked.
  auto stage = ExitLevel("EndUnlockLevelNew", {{"nextLevel", "next"}, {"animator", "exit"}});
  Stage& s = *stage;
  Touch(s, "exit", "prop", TriggerEvent::Enter);
  EXPECT_TRUE(FadeStarted(s));
  // 30 frames end before the one-second clip does, so a load at this point would mean that the
  // exit had not waited.
  s.Frames(30);
  EXPECT_EQ(Scenes::ActiveName(), "level") << "the load waits for the end of the fade";
  s.Seconds(1);
  EXPECT_EQ(Scenes::ActiveName(), "next");
  // The settings were empty from the start, so this covers all the tracks and not just "Level".
  EXPECT_TRUE(s.engine().settings().values().empty());
}

TEST(LevelExits, CallToEndTriggerSwitchesItsObjectOnForThePlayer) {
  Stage s({Scene(
      "level", {Body("player"), Body("enemy", "Enemy"),
                Obj("gate", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                         {{"type", "CallToEndTrigger"}, {"ObjTrigger", "exit"}}})),
                Obj("exit", json::array(), {{"active", false}})})});
  s.Frames(1);
  Touch(s, "gate", "enemy", TriggerEvent::Enter);
  EXPECT_FALSE(s.Active("exit"));
  Touch(s, "gate", "player", TriggerEvent::Enter);
  Touch(s, "gate", "player", TriggerEvent::Enter);
  EXPECT_TRUE(s.Active("exit"));
  // The first player entry switches "exit" on and leaves one trace event. The enemy and the second
  // player entry leave none.
  EXPECT_EQ(s.Count("active"), 1) << "the second entry changes nothing";
}

}  // namespace
}  // namespace fp::test
