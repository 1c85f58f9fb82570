// Collectibles: taken by the player standing in their volume with "Use" held; the
// sound, the call list and the delayed removal.
#include <gtest/gtest.h>

#include "tests/missions/mission_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

/// An item "item" of class `cls` at (1, 0, 2) with its trigger volume, its sound set
/// to "clip", and `onDie` raising an AmmoMission on "hud".
json ItemLevel(const std::string& cls, const std::string& soundField,
               json extraComponents = json::array()) {
  // The sound's field name is a parameter because the classes do not share one: AmmoCollect reads
  // "ammoSound" and PageCollect reads "PageSound".
  json item = {
      {"type", cls},
      {soundField, "clip"},
      {"onDie",
       json::array({{{"target", "hud"}, {"component", "AmmoMission"}, {"op", "SaveCivilian"}}})}};
  json components = json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, item});
  // Extra components are added after the item, on the same object, which is how the civilian test
  // gives its item an animator.
  for (const json& c : extraComponents) components.push_back(c);
  return Scene(
      "level",
      {PlayerBody(), Obj("hud", json::array({{{"type", "TextLabel"}}, {{"type", "AmmoMission"}}})),
       Obj("item", components, {{"tag", "Ammo"}, {"position", {1, 0, 2}}})});
}

TEST(Collectibles, EachIsTakenWithUseHeldAndGoesAfterItsOwnDelay) {
  struct Case {
    std::string cls, soundField;
    double delay;
  };
  const Case cases[] = {
      {"AmmoCollect", "ammoSound", 0.1},         {"BombDefuse", "bombSound", 0.5},
      {"BriefcaseCollect", "briefcaseSound", 1}, {"FoodCollect", "foodSound", 1},
      {"FuseCollect", "fuseSound", 0.1},         {"GasCollect", "gasSound", 1},
      {"MissionCollect", "ammoSound", 0.1},      {"ObjectiveCollect", "objSound", 0.1},
      {"PageCollect", "PageSound", 0.1},         {"TeddyCollect", "teddySound", 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    Stage s({ItemLevel(c.cls, c.soundField)});
    s.Frames(1);
    // Touch hands the trigger event to the item directly, without moving any bodies, so this test
    // depends only on the event and on the held button.
    Touch(s, "item", TriggerEvent::Stay);
    EXPECT_EQ(s.Count("sound"), 0) << "not without Use";
    EXPECT_TRUE(s.Get<Collider>("item").enabled());

    s.Hold("Use");
    Touch(s, "item", TriggerEvent::Stay);
    // The collider goes off within the same call that plays the sound, before another frame can
    // report the player inside again.
    EXPECT_FALSE(s.Get<Collider>("item").enabled());
    auto sounds = s.Events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].value, "clip");
    EXPECT_NE(sounds[0].detail.find("at (1.00, 0.00, 2.00)"), std::string::npos)
        << "where it stands";
    // The label is read only after a frame has been played, unlike the collider and the sound,
    // which are checked straight after the touch.
    s.Frames(1);
    EXPECT_EQ(s.Text("hud"), "1");

    // With the frame above, a delay of 0.1 s is checked at about 0.07 s, when the item must still
    // exist, and again at about 0.17 s, when it must be gone.
    s.Seconds(c.delay - 0.05);
    EXPECT_TRUE(s.Exists("item"));
    EXPECT_EQ(FindObjectsWithTag("Ammo").size(), 1u) << "still counted while it waits";
    s.Seconds(0.1);
    EXPECT_FALSE(s.Exists("item"));
  }
}

TEST(Collectibles, HoldingUseInsideTakesTheItemOnceAndWalkingInHeldTakesItAtOnce) {
  // The player's body moves with a character controller, so the volume sees it.
  json level = ItemLevel("AmmoCollect", "ammoSound");
  // Index 0 is the player, because ItemLevel lists the player's body first. Changing that order
  // would put the controller on another object.
  level["objects"][0]["components"].push_back({{"type", "CharacterController"}});
  // The item stands at z 2, so the player starts seven units away and outside its volume.
  level["objects"][0]["position"] = {1, 0, -5};
  Stage s({level});
  s.Frames(3, 0.02f);
  // The button goes down outside the volume and is not released, so the item has to answer to the
  // button being held, not to a new press inside.
  s.Hold("Use");
  s.Frames(3, 0.02f);
  EXPECT_EQ(s.Count("sound"), 0) << "outside the volume";
  s.Object("player").SetPosition(Vec3(1, 0, 2));
  s.Frames(1, 0.02f);
  EXPECT_EQ(s.Count("sound"), 1) << "taken at the first step inside";
  // The player goes on standing there with the button held for far longer than the 0.1 s delay,
  // and the item still counts only once.
  s.Seconds(3, 0.02f);
  EXPECT_EQ(s.Count("sound"), 1);
  EXPECT_EQ(s.Text("hud"), "1");
  EXPECT_FALSE(s.Exists("item"));
}

TEST(Collectibles, OnlyThePlayerTakesThem) {
  Stage s({Scene("level",
                 {Obj("crate", json::array({{{"type", "BoxCollider"}}}), {{"tag", "Untagged"}}),
                  Obj("item", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                           {{"type", "AmmoCollect"}}}))})});
  s.Frames(1);
  s.Hold("Use");
  // The button is held and the volume is enabled, so the touching object, a crate instead of the
  // player, is the only reason left for the item to stay.
  Touch(s, "item", TriggerEvent::Stay, "crate");
  EXPECT_TRUE(s.Get<Collider>("item").enabled());
  EXPECT_EQ(s.Count("sound"), 0);
}

TEST(Collectibles, PauseKeepsATakenItemAndDeactivationSavesItForGood) {
  Stage s({ItemLevel("BriefcaseCollect", "briefcaseSound")});
  s.Frames(1);
  s.Hold("Use");
  Touch(s, "item", TriggerEvent::Stay);
  // The removal waits in game time. Five seconds of frames at scale 0 add nothing to the
  // briefcase's one second.
  Time::SetScale(0);
  s.Seconds(5);
  EXPECT_TRUE(s.Exists("item"));
  Time::SetScale(1);
  s.Seconds(0.5);
  // Half of the one second has passed, so the removal is still pending when the object is switched
  // off. The two seconds that follow would be more than enough for it.
  s.Object("item").SetActive(false);
  s.Seconds(2);
  EXPECT_TRUE(s.Exists("item")) << "its sequence ended with the deactivation";
  // The search by tag skips inactive objects, so the item is no longer counted although it still
  // exists.
  EXPECT_TRUE(FindObjectsWithTag("Ammo").empty());
}

TEST(Collectibles, ARescuedCivilianIsHappyAndStaysThreeSeconds) {
  // The clip lasts one second and the item stays for three, so the checks below also show that the
  // removal does not follow the clip's length.
  json animator = {
      {"type", "Animator"},
      {"clips", json::array({{{"name", "Cheer"}, {"trigger", "IsHappy"}, {"length", 1.0}}})}};
  Stage s({ItemLevel("SaveCivilian", "saveSound", json::array({animator}))});
  s.Frames(1);
  s.Hold("Use");
  Touch(s, "item", TriggerEvent::Stay);
  s.Frames(1);
  EXPECT_EQ(s.Get<Animator>("item").playing(), "Cheer");
  EXPECT_EQ(s.Text("hud"), "1");
  // One frame has already been played, so this check falls at about 2.92 s and the next one at
  // about 3.12 s, on either side of the three seconds.
  s.Seconds(2.9);
  EXPECT_TRUE(s.Exists("item"));
  s.Seconds(0.2);
  EXPECT_FALSE(s.Exists("item"));
}

TEST(Collectibles, ACivilianWithoutAnAnimatorIsSpentButNeverRescued) {
  Stage s({ItemLevel("SaveCivilian", "saveSound")});
  s.Frames(1);
  s.Hold("Use");
  Touch(s, "item", TriggerEvent::Stay);
  EXPECT_FALSE(s.Get<Collider>("item").enabled()) << "switched off before the failing step";
  // The absent animator is recorded once and ends the taking there: the sound, the call list and
  // the removal are not reached. With the collider already off, the item cannot be taken a second
  // time.
  EXPECT_EQ(s.Count("missing"), 1);
  // Four seconds are longer than the three a rescued civilian stays, so a removal that had been
  // started would have happened by now.
  s.Seconds(4);
  EXPECT_TRUE(s.Exists("item"));
  EXPECT_EQ(s.Count("sound"), 0);
  EXPECT_EQ(s.Text("hud"), "0");
}

}  // namespace
}  // namespace fp::test
