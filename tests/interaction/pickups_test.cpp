// Key and tool pickups: what each records, in which order, and what they hand back.
#include <gtest/gtest.h>

#include "interaction/door_script.h"
#include "kit/player.h"
#include "kit/pool.h"
#include "tests/interaction/interaction_stage.h"

namespace fp::test {
namespace {

using interaction::DoorScript;
using nlohmann::json;

struct KeyCase {
  const char* what;
  std::string type;  ///< the pickup class
  std::string item;  ///< its itemName
  bool opens;        ///< whether the door "cellar" then opens
};

// The first three rows show that names are compared exactly, with no trimming or case folding. The
// last shows that an ObjectiveItem adds no door key even when its name matches.
const KeyCase kKeyCases[] = {
    {"the key of the door", "KeyPickup", "cellar", true},
    {"another letter case", "KeyPickup", "Cellar", false},
    {"a trailing space", "KeyPickup", "cellar ", false},
    {"the end door's tool named like the door", "ObjectiveItem", "cellar", false},
};

TEST(Pickups, ALockedDoorOpensOnlyForAKeyOfExactlyItsName) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    std::vector<json> objects = DoorProp("door", {{"isLocked", true}, {"doorName", "cellar"}});
    objects.push_back(PickupProp("pickup", c.type, c.item));
    Stage s({Level(objects)});
    s.Frames(1);
    UseOn(s, "pickup");
    s.Get<DoorScript>("door").ChangeDoorState();
    EXPECT_EQ(s.Get<DoorScript>("door").open, c.opens);
    // One toggle is made per case, so a refusal rattles once and an opening not at all.
    EXPECT_EQ(Plays(s, "rattle"), c.opens ? 0 : 1);
  }
}

// The player keeps two separate records: the `hasKey` flag for the end door and the list of names
// in `keys`. Naming the door "key" would expose any mixing of the two.
TEST(Pickups, TheToolKeyIsNoKeyNameAndOpensNoLockedDoor) {
  std::vector<json> objects = DoorProp("door", {{"isLocked", true}, {"doorName", "key"}});
  objects.push_back(PickupProp("tool", "ObjectiveItem", "key"));
  Stage s({Level(objects)});
  s.Frames(1);
  UseOn(s, "tool");
  const auto& player = s.Get<kit::Player>("player");
  EXPECT_TRUE(player.hasKey);
  EXPECT_TRUE(player.keys.empty());
  s.Get<DoorScript>("door").ChangeDoorState();
  EXPECT_FALSE(s.Get<DoorScript>("door").open);
}

// Both pickups are used within one frame, before either is removed. The key list must hold "gate"
// once, yet both pickups sound and both disappear.
TEST(Pickups, AKeyTakenTwiceIsHeldOnceAndEachPickupGoesAtTheEndOfTheFrame) {
  Stage s({Level({PickupProp("first", "KeyPickup", "gate", {{"position", {1, 2, 3}}}),
                  PickupProp("second", "KeyPickup", "gate")})});
  s.Frames(1);
  UseOn(s, "first");
  UseOn(s, "second");
  EXPECT_EQ(s.Get<kit::Player>("player").keys, std::vector<std::string>{"gate"});
  EXPECT_TRUE(s.Exists("first")) << "still there until the frame ends";
  s.Frames(1);
  EXPECT_FALSE(s.Exists("first"));
  EXPECT_FALSE(s.Exists("second"));
  auto sounds = s.Events("sound");
  // An assertion, not an expectation, because the next line indexes the list.
  ASSERT_EQ(sounds.size(), 2u);
  // The sound comes from the pool's "speaker" at the first pickup's position, not from the pickup
  // itself, so it does not depend on an object about to be destroyed.
  EXPECT_EQ(sounds[0].detail,
            "speaker plays gateSound at (1.00, 2.00, 3.00) volume 0.75, spatial blend 1, pitch 1, "
            "distance 1 to 500");
}

TEST(Pickups, EachToolNameRaisesItsOwnFlagAndAnyOtherNameNone) {
  struct Case {
    std::string item;
    bool hammer, battery, key;
  };
  // "Hammer" with a capital is the name that matches no tool: it raises no flag, but the pickup
  // still sounds and goes.
  for (const Case& c : {Case{"hammer", true, false, false}, Case{"battery", false, true, false},
                        Case{"key", false, false, true}, Case{"Hammer", false, false, false}}) {
    SCOPED_TRACE(c.item);
    Stage s({Level({PickupProp("tool", "ObjectiveItem", c.item)})});
    s.Frames(1);
    UseOn(s, "tool");
    s.Frames(1);
    const auto& player = s.Get<kit::Player>("player");
    EXPECT_EQ(player.hasHammer, c.hammer);
    EXPECT_EQ(player.hasBattery, c.battery);
    EXPECT_EQ(player.hasKey, c.key);
    EXPECT_TRUE(player.keys.empty());
    EXPECT_FALSE(s.Exists("tool")) << "it goes whatever its name";
    EXPECT_EQ(Plays(s, c.item + "Sound"), 1);
  }
}

// An arrow stuck in the pickup and a decal's pooled mark under one of its children.
json StuckThings(const std::string& type) {
  // Starts in the state of a stuck arrow: inactive, kinematic and a trigger. The test expects the
  // physics settings to be reversed once it is freed.
  json arrow = Obj("arrow",
                   json::array({{{"type", "Arrow"}},
                                {{"type", "RigidBody"}, {"isKinematic", true}},
                                {{"type", "BoxCollider"}, {"isTrigger", true}}}),
                   {{"active", false}});
  json decal =
      Obj("decal",
          json::array({{{"type", "ImpactDecal"}, {"pooledParent", "mark"}}, {{"type", "Image"}}}));
  // The nesting is pickup, part, mark, decal, so the decal lies three levels down and a search of
  // direct children alone would miss it. `pooledParent` names "mark", the object that has to go
  // back to the pool.
  json mark = Obj("mark", json::array(), {{"children", json::array({decal})}});
  json part = Obj("part", json::array(), {{"children", json::array({mark})}});
  json pickup = PickupProp("pickup", type, "hammer", {{"children", json::array({arrow, part})}});
  return pickup;
}

// Destroying an object takes its children with it, so the arrow and the mark must be moved out
// before the pickup goes. Both pickup classes have to do this, hence the loop.
TEST(Pickups, ArrowsFallFreeAsUsableAndDecalsGoBackToThePoolBeforeThePickupGoes) {
  for (const std::string type : {"KeyPickup", "ObjectiveItem"}) {
    SCOPED_TRACE(type);
    Stage s({Level({StuckThings(type)})});
    s.Frames(1);
    UseOn(s, "pickup");
    s.Frames(1);
    ASSERT_FALSE(s.Exists("pickup"));
    ASSERT_TRUE(s.Exists("arrow"));
    SceneObject arrow = s.Object("arrow");
    EXPECT_FALSE(arrow.Parent());
    EXPECT_EQ(arrow.Tag(), "Usable");
    EXPECT_TRUE(s.Get<kit::Arrow>("arrow").falling);
    EXPECT_FALSE(s.Get<RigidBody>("arrow").isKinematic());
    EXPECT_FALSE(s.Get<BoxCollider>("arrow").isTrigger());
    ASSERT_TRUE(s.Exists("mark"));
    // The mark returns as a whole, inactive and with its decal still present, and not just the
    // decal on its own.
    EXPECT_EQ(s.Object("mark").Parent(), s.Object("pool"));
    EXPECT_FALSE(s.Active("mark"));
    EXPECT_TRUE(s.Exists("decal"));
  }
}

TEST(Pickups, AReloadGivesTheNewPlayerAnEmptyInventoryAndTheDoorRefusesAgain) {
  std::vector<json> objects = DoorProp("door", {{"isLocked", true}, {"doorName", "cellar"}});
  objects.push_back(PickupProp("pickup", "KeyPickup", "cellar"));
  objects.push_back(PickupProp("tool", "ObjectiveItem", "battery"));
  Stage s({Level(objects)});
  s.Frames(1);
  UseOn(s, "pickup");
  UseOn(s, "tool");
  // Both pickups were used, so the old player held a key and a tool when the scene was loaded
  // again. Anything that survived the load would show in the checks below.
  Scenes::Load(Scenes::ActiveIndex());
  s.Frames(2);
  // Fetched after the reload, because a reference taken earlier would belong to the old scene's
  // player.
  const auto& player = s.Get<kit::Player>("player");
  EXPECT_TRUE(player.keys.empty());
  EXPECT_FALSE(player.hasBattery);
  s.Get<DoorScript>("door").ChangeDoorState();
  EXPECT_FALSE(s.Get<DoorScript>("door").open);
}

TEST(Pickups, WithoutAPlayerAKeyRecordsNothingWhileAToolStillSoundsAndGoes) {
  // No camera names a player: each pickup fails at its first step that needs one.
  Stage s({Scene("house", {Obj("camera", json::array({{{"type", "Camera"}}})),
                           PickupProp("key", "KeyPickup", "cellar"),
                           PickupProp("tool", "ObjectiveItem", "hammer")})});
  s.Frames(1);
  // Sent without the player argument that `UseOn` would pass, as this scene has no such object.
  s.Object("key").SendMessage("PickUpItem");
  s.Object("tool").SendMessage("PickUpItem");
  s.Frames(1);
  // The key stays and is silent because recording it needs the player and comes before its sound
  // and removal. The tool's sound and removal do not depend on that step.
  EXPECT_TRUE(s.Exists("key"));
  EXPECT_EQ(Plays(s, "cellarSound"), 0);
  EXPECT_FALSE(s.Exists("tool"));
  EXPECT_EQ(Plays(s, "hammerSound"), 1);
}

TEST(Pickups, APickupNeverBlocksThePlayersWay) {
  // A plain box of the same size in the same place stops the walk; the pickup does not.
  const std::pair<std::string, bool> cases[] = {{"KeyPickup", true}, {"Collider only", false}};
  // The plain box is the control: without it, a walk that ignored every collider would pass
  // unnoticed.
  for (const auto& [type, passes] : cases) {
    SCOPED_TRACE(type);
    json thing = type == "Collider only" ? Obj("pickup", json::array({{{"type", "BoxCollider"}}}),
                                               {{"position", {0, 1, 2}}})
                                         : PickupProp("pickup", type, "gate");
    Stage s({Level({thing})});
    s.Frames(1);
    s.SetAxis("Vertical", 1);
    s.Seconds(1);
    // The object is centred at z = 2 and the walk starts at 0, so a player beyond 3 has gone right
    // through its place, while a blocked one stays on the near side.
    EXPECT_EQ(s.Object("player").Position().z > 3.0f, passes) << s.Object("player").Position().z;
  }
}

}  // namespace
}  // namespace fp::test
