// `fpmission run --account` tells a run as a player would follow it: the scene and
// what its first frame left on screen, counters with their captions, panels with
// their buttons, clicks by their labels, what script steps did, and nothing of
// labels that are hidden.
#include <gtest/gtest.h>

#include "tests/apps/one_scene_run.h"

namespace fp::app {
namespace {

// One scene covers each kind of thing the account tells. The zombie's death calls CountingKills on
// killLabel, whose mission names the inactive "done" panel as its ObjTrigger. The BackButton there
// leads to "arena" again, so one click makes a second visit. The timer label sits under an
// inactive panel and the ghost hides itself, which gives the test text that must not be told.
constexpr const char* kScene = R"({ "name": "arena", "comment": "A test arena.",
  "objects": [
    { "id": "consent", "components": [ {"type": "PolicyMenu"} ] },
    { "id": "title", "components": [ {"type": "TextLabel", "text": "FIGHT"} ] },
    { "id": "ghost", "components": [ {"type": "TextLabel", "text": "GHOST"}, {"type": "setActiveOnAwake"} ] },
    { "id": "hud", "children": [
      { "id": "killCaption", "components": [ {"type": "TextLabel", "text": "Kills:"} ] },
      { "id": "killLabel", "components": [ {"type": "TextLabel", "text": ""},
                                          {"type": "EnemyKillMission", "ObjTrigger": "done"} ] },
      { "id": "timerPanel", "active": false, "children": [
        { "id": "timerLabel", "components": [ {"type": "TextLabel", "text": ""} ] } ] } ] },
    { "id": "zone", "position": [50, 0, 0],
      "components": [ {"type": "BoxCollider", "isTrigger": true},
                      {"type": "DefendTruckTimer", "countdownText": "timerLabel",
                       "ObjTrigger": "done", "TextObj": "timerPanel"} ] },
    { "id": "zombie", "tag": "Flesh",
      "components": [ {"type": "CapsuleCollider"},
                      {"type": "Enemy", "health": 10, "onDeath": [
                        {"target": "killLabel", "component": "EnemyKillMission", "op": "CountingKills"} ]} ] },
    { "id": "done", "active": false, "components": [ {"type": "TextLabel", "text": "DONE"} ],
      "children": [
        { "id": "again", "components": [
          {"type": "TextLabel", "text": "AGAIN"},
          {"type": "Button", "onClick": [ {"target": "again", "component": "BackButton", "op": "BackButtonMenu"} ]},
          {"type": "BackButton", "nextLevel": "arena"} ] } ] } ] })";

// The damage of 10 equals the zombie's health, so one call kills it. The click waits until frame
// 8, when the panel with the button is up. The scene has the same name before and after the click,
// so the reload itself is shown by the count of "== arena ==".
constexpr const char* kScript = R"({ "frame_time": 0.02, "steps": [
    {"frame": 2, "close_dialog": true},
    {"frame": 4, "call": {"target": "zombie", "component": "Enemy", "op": "TakeDamage", "arg": 10}},
    {"frame": 8, "click": "again"},
    {"frame": 12, "expect": {"scene": "arena"}} ] })";

// Moves on by one character after each find, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Account, TellsWhatThePlayerSees) {
  const test::Played run =
      test::PlayOneScene(kScene, kScript, /*account=*/true,
                         R"({"strings": {"privacyPolicyAddress": "https://example.com/live/p"}})");
  // Stops here if the run failed, since counts in a broken account would only hide the error text.
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& told = run.out;

  struct Line {
    const char* text;
    std::size_t times;
    const char* why;
  };
  // The counts are exact, so a line told too often fails as well as a missing one, and 0 means it
  // must not appear. The line break after FIGHT makes the match fail if any other label follows it
  // on that line.
  const Line lines[] = {
      {"== arena ==", 2, "entered, and entered again by the button"},
      {"A test arena.", 1, "a scene's description is told on its first visit"},
      {"on screen: FIGHT\n", 1, "the screen as the first frame left it, without what hid itself"},
      {"GHOST", 0, "hidden at start"},
      {"consent dialog closed", 1, "what a script step did is told too"},
      {"Kills: 0", 2, "a counter with its caption"},
      {"Kills: 1", 1, "the kill"},
      {"shows: DONE  [AGAIN]", 1, "a panel switched on, its buttons in brackets"},
      {"clicked [AGAIN]", 1, "a click by the button's label"},
      {"Time Left", 0, "a label under a hidden panel"},
      {"Stored progress:", 1, "the closing line"},
  };
  // Each entry is checked even after a failure, and a failure prints its reason with the whole
  // account.
  for (const Line& l : lines) EXPECT_EQ(Count(told, l.text), l.times) << l.why << "\n" << told;
}

}  // namespace
}  // namespace fp::app
