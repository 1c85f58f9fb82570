// What a class's description lets each caller reach: messages and animation events
// reach private operations, call lists do not; private fields are shown but are no
// level data.
#include <gtest/gtest.h>

#include "apps/components_listing.h"
#include "apps/state_dump.h"
#include "engine/build.h"
#include "tests/engine/probe_behaviours.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// Each test starts with the probe registered and an empty journal, and builds its own stage.
class Registration : public testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    // The journal outlives a test, so lines of an earlier one would spoil the exact comparisons.
    Journal().clear();
  }
  /// The load error of a one-object scene whose only component is `component`.
  static std::string LoadErrorOf(json component) {
    // Building the stage loads the scene, and a load error leaves the constructor as an exception.
    // An empty result therefore means the component was accepted.
    try {
      Stage s({Scene("a", {Obj("x", json::array({component}))})});
    } catch (const engine::LoadError& e) {
      return e.message;
    }
    return "";
  }
};

TEST_F(Registration, MessagesAndAnimationEventsReachPrivateOperations) {
  json clip = {{"name", "Go"},
               {"trigger", "Go"},
               {"length", 0.1},
               {"events", json::array({{{"time", 0.05}, {"op", "Secret"}}})}};
  Stage s({Scene("a", {Obj("p", json::array({{{"type", "Probe"}},
                                             {{"type", "Animator"}, {"clips", {clip}}}}))})});
  s.Frames(1);
  // Drops what the first frame noted, so the next comparison sees the message's line alone.
  Journal().clear();
  s.Object("p").SendMessage("Secret");
  EXPECT_EQ(Journal(), std::vector<std::string>{"p secret"});
  s.Object("p").GetComponent<Animator>()->SetTrigger("Go");
  s.Frames(10);
  // Counted rather than compared whole, since ten frames add lines of their own. One line comes
  // from the message and one from the clip's event at 0.05 s, so an event fired twice would give
  // 3.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p secret"), 2);
}

TEST_F(Registration, CallListsCannotNamePrivateOperations) {
  std::string error;
  try {
    Stage s({Scene(
        "a", {Obj("p", json::array({{{"type", "Probe"}}})),
              Obj("b", json::array({{{"type", "Button"},
                                     {"onClick",
                                      json::array({{{"target", "p"}, {"op", "Secret"}}})}}}))})});
  } catch (const engine::LoadError& e) {
    error = e.message;
  }
  // The call list is checked while the scene loads: no click is needed to get this error, which
  // names the holder, the field and the target.
  EXPECT_NE(error.find("object 'b', Button, field 'onClick': operation 'Secret' of object 'p' is "
                       "private"),
            std::string::npos)
      << error;
}

TEST_F(Registration, GameOperationsThatThePartsKeepPrivateAnswerMessages) {
  // The level button's own locking, reached from outside only by a message.
  Stage s({Scene(
      "a",
      {Obj("lock", json::array({{{"type", "Image"}}})),
       Obj("level3",
           json::array({{{"type", "Button"}},
                        {{"type", "LevelManagerUnlocked"}, {"Level", 1}, {"Image", "lock"}}}))})});
  s.Frames(1);
  // Fixes the starting state, so that the change seen below can only come from the message.
  ASSERT_TRUE(s.Get<Button>("level3").interactable());
  s.Object("level3").SendMessage("Levellocked");
  EXPECT_FALSE(s.Get<Button>("level3").interactable());
  EXPECT_TRUE(s.Get<Image>("lock").enabled());
  s.Object("level3").SendMessage("Levelunlocked");
  EXPECT_TRUE(s.Get<Button>("level3").interactable());
}

TEST_F(Registration, PrivateFieldsAreRefusedInSceneFiles) {
  // Each pair holds a component and the place its error must name. The first expects "object 'x',
  // Probe, field 'ticks': is the behaviour's private state".
  const std::pair<json, const char*> cases[] = {
      {{{"type", "Probe"}, {"ticks", 3}}, "Probe, field 'ticks'"},
      {{{"type", "Rotator"}, {"spacePivot", "World"}}, "Rotator, field 'spacePivot'"},
      {{{"type", "WPWalk"}, {"curTime", 1.0}}, "WPWalk, field 'curTime'"},
      {{{"type", "WPWalk"}, {"currentWaypoint", 2}}, "WPWalk, field 'currentWaypoint'"},
      {{{"type", "GlitchEffect"}, {"flickerTime", 0.1}}, "GlitchEffect, field 'flickerTime'"},
      {{{"type", "SmoothMouse"}, {"rotAverageX", 4.0}}, "SmoothMouse, field 'rotAverageX'"},
  };
  for (const auto& [component, where] : cases) {
    const std::string error = LoadErrorOf(component);
    EXPECT_NE(
        error.find(std::string("object 'x', ") + where + ": is the behaviour's private state"),
        std::string::npos)
        << component.dump() << ": " << error;
  }
}

TEST_F(Registration, PrivateFieldsAreShownInTheStateAndListedReadOnly) {
  Stage s({Scene("a", {Obj("p", json::array({{{"type", "Probe"}}}))})});
  s.Frames(3);
  const json state = app::DumpState(s.engine());
  // The probe adds one to ticks in each frame hook, so three frames give 3.
  EXPECT_NE(state.dump().find(R"("ticks":3)"), std::string::npos) << state.dump();
  const std::string listing = app::ComponentsText(GlobalRegistry());
  const std::size_t at = listing.find("field ticks");
  ASSERT_NE(at, std::string::npos);
  // Cuts the listing down to this field's own line, from its start to the next line break.
  // Otherwise "read-only" on another field's line would satisfy the check.
  EXPECT_NE(listing.substr(at, listing.find('\n', at) - at).find("read-only"), std::string::npos);
  const std::size_t op = listing.find("op    Secret()");
  ASSERT_NE(op, std::string::npos);
  // The same cut for the operation, which must be marked as open to messages on its own line.
  EXPECT_NE(listing.substr(op, listing.find('\n', op) - op).find("messages"), std::string::npos);
}

}  // namespace
}  // namespace fp::test
