// The three-tool end door: one tool spent per use, the end objects, the arrival hints;
// and the use icon of trigger volumes.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "kit/player.h"
#include "tests/interaction/interaction_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;

// The strings in the door's fields are ids of the other objects in this list, so renaming one
// means changing both places. The starting states matter too: what a use should reveal begins
// inactive, "endLevelFalse" begins active, the spheres are red and the boards have no RigidBody.
// `Seen` tells progress by the departure from these states.
std::vector<json> EndDoorProp() {
  json door = {{"type", "EndDoor"},         {"player", "player"},
               {"board1", "board1"},        {"board2", "board2"},
               {"sphere1", "sphere1"},      {"sphere2", "sphere2"},
               {"lightButtonRed", "red"},   {"lightButtonGreen", "green"},
               {"batteries", "batteries"},  {"keyUse", "turn"},
               {"EndLevel", "endLevel"},    {"EndLevelFalse", "endLevelFalse"},
               {"EndLevelTrigger", "exit"}, {"OneSon", "oneSon"},
               {"text1", "text1"},          {"text2", "text2"}};
  json sphere = json::array({{{"type", "MeshRenderer"}, {"material", "red"}}});
  auto off = [](const std::string& id) { return Obj(id, json::array(), {{"active", false}}); };
  // "stranger" has a collider but is not the player, which lets the trigger tests check that other
  // bodies are ignored.
  return {
      Obj("endDoor",
          json::array(
              {door, {{"type", "AudioSource"}}, {{"type", "BoxCollider"}, {"isTrigger", true}}}),
          {{"tag", "Usable"}}),
      Obj("board1"),
      Obj("board2"),
      Obj("sphere1", sphere),
      Obj("sphere2", sphere),
      off("batteries"),
      off("endLevel"),
      Obj("endLevelFalse"),
      off("exit"),
      off("oneSon"),
      off("text1"),
      off("text2"),
      Obj("stranger", json::array({{{"type", "BoxCollider"}}}))};
}

struct DoorState {
  bool boardsFall, green, keyTurned, end;
  // Compares all four flags, so one EXPECT_EQ covers the whole state of the door.
  friend bool operator==(const DoorState&, const DoorState&) = default;
};

// Found by GoogleTest when an expectation fails, so the message names the flags instead of dumping
// raw bytes.
std::ostream& operator<<(std::ostream& os, const DoorState& d) {
  return os << "{boards " << d.boardsFall << ", green " << d.green << ", key " << d.keyTurned
            << ", end " << d.end << "}";
}

// Reads the four flags back from the scene. Paired objects must have changed together: one fallen
// board or one green sphere still counts as false.
DoorState Seen(Stage& s) {
  const bool green = s.Get<MeshRenderer>("sphere1").material().name == "green" &&
                     s.Get<MeshRenderer>("sphere2").material().name == "green";
  // Checked here and not in the table, so that every call catches batteries that show without
  // green lamps, or the reverse.
  EXPECT_EQ(green, s.Active("batteries"));
  // True only when all four objects have switched; a partly switched ending reads as no ending.
  const bool end =
      s.Active("endLevel") && !s.Active("endLevelFalse") && s.Active("exit") && s.Active("oneSon");
  // The count must be exactly 1, so a key sound played again on a later use would turn this flag
  // false and fail the row.
  return {
      s.Object("board1").GetComponent<RigidBody>() && s.Object("board2").GetComponent<RigidBody>(),
      green, Plays(s, "turn") == 1, end};
}

// Uses the door as often as a row has expected states and compares after each use. With all three
// tools the boards fall first, then the lamps turn green, then the key turns and the end objects
// switch; a fourth use changes nothing. The key alone turns but does not bring the end, since the
// other two steps are still undone.
TEST(EndDoor, SpendsOneToolPerUseInHammerBatteryKeyOrder) {
  struct Case {
    const char* what;
    bool hammer, battery, key;
    std::vector<DoorState> afterEachUse;
  };
  const Case cases[] = {
      {"all three held: three uses are needed",
       true,
       true,
       true,
       {{true, false, false, false},
        {true, true, false, false},
        {true, true, true, true},
        {true, true, true, true}}},
      {"only the hammer: a second use changes nothing",
       true,
       false,
       false,
       {{true, false, false, false}, {true, false, false, false}}},
      {"only the key", false, false, true, {{false, false, true, false}}},
      {"no tools", false, false, false, {{false, false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s({Level(EndDoorProp())});
    s.Frames(1);
    auto& player = s.Get<kit::Player>("player");
    // The flags are set directly, so these cases do not depend on the pickups working.
    player.hasHammer = c.hammer;
    player.hasBattery = c.battery;
    player.hasKey = c.key;
    for (std::size_t use = 0; use < c.afterEachUse.size(); ++use) {
      UseOn(s, "endDoor");
      EXPECT_EQ(Seen(s), c.afterEachUse[use]) << "after use " << use + 1;
    }
    EXPECT_TRUE(s.Events("missing").empty());
  }
}

// Stands in for the physics world reporting a body at the volume.
void Arrive(Stage& s, const std::string& volume, const std::string& body, TriggerEvent e) {
  // The body's collider is fetched by its base type because the player has a capsule and the
  // strangers a box.
  s.engine().DispatchTrigger(s.Get<BoxCollider>(volume), *s.Object(body).GetComponent<Collider>(),
                             e);
}

// The player arrives first without tools, which shows "text1", and later with the battery, which
// shows "text2". Between these a stranger enters and leaves, and neither may change the hints.
TEST(EndDoor, ArrivalShowsOneHintByTheToolsHeldAndLeavingHidesBoth) {
  Stage s({Level(EndDoorProp())});
  s.Frames(1);
  Arrive(s, "endDoor", "stranger", TriggerEvent::Enter);
  EXPECT_FALSE(s.Active("text1") || s.Active("text2"));
  Arrive(s, "endDoor", "player", TriggerEvent::Enter);
  EXPECT_TRUE(s.Active("text1"));
  EXPECT_FALSE(s.Active("text2"));
  Arrive(s, "endDoor", "stranger", TriggerEvent::Leave);
  EXPECT_TRUE(s.Active("text1"));
  Arrive(s, "endDoor", "player", TriggerEvent::Leave);
  EXPECT_FALSE(s.Active("text1") || s.Active("text2"));

  auto& player = s.Get<kit::Player>("player");
  player.hasBattery = true;
  // The first use spends the battery and the second finds nothing left to spend. The hint must
  // still go by the tool having been held.
  for (int use = 0; use < 2; ++use) UseOn(s, "endDoor");  // spent, still counts as held
  Arrive(s, "endDoor", "player", TriggerEvent::Enter);
  EXPECT_FALSE(s.Active("text1"));
  EXPECT_TRUE(s.Active("text2"));
}

// The icon has its own id, "shelfHand", so the rig's crosshair, which drives "hand", cannot affect
// the result. It is placed active, so the first check proves that the script hid it.
TEST(ShowUseIcon, ShowsTheHandWhileThePlayerBodyIsInside) {
  Stage s(
      {Level({Obj("shelf", json::array({{{"type", "ShowUseIcon"}, {"handIconObject", "shelfHand"}},
                                        {{"type", "BoxCollider"}, {"isTrigger", true}}})),
              Obj("shelfHand"), Obj("stranger", json::array({{{"type", "BoxCollider"}}}))})});
  s.Frames(1);
  EXPECT_FALSE(s.Active("shelfHand")) << "hidden on start";
  Arrive(s, "shelf", "stranger", TriggerEvent::Enter);
  EXPECT_FALSE(s.Active("shelfHand"));
  Arrive(s, "shelf", "player", TriggerEvent::Enter);
  EXPECT_TRUE(s.Active("shelfHand"));
  Arrive(s, "shelf", "stranger", TriggerEvent::Leave);
  EXPECT_TRUE(s.Active("shelfHand"));
  Arrive(s, "shelf", "player", TriggerEvent::Leave);
  EXPECT_FALSE(s.Active("shelfHand"));
}

}  // namespace
}  // namespace fp::test
