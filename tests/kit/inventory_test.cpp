// The player's key inventory: key names held once, compared exactly, and tool flags
// that are no key names; a new level's player starts empty.
#include <gtest/gtest.h>

#include "kit/player.h"
#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// One row of the table: operations sent to a new player, then what its key list and its answers
// must be.
struct InventoryCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> ops;  ///< operation and key name, in order
  Names keys;                                            ///< the key list afterwards
  std::vector<std::pair<std::string, bool>> holds;       ///< hasKeyName answers afterwards
};

// The rows cover the empty list, duplicates, names not held, and order. In the last one, "a"
// leaves {a, b} and comes back behind "b", giving {b, a}.
const InventoryCase kInventoryCases[] = {
    {"a new player holds nothing", {}, {}, {{"gate", false}, {"", false}}},
    {"a name added twice is held once, in its own letter case",
     {{"addKey", "gate"}, {"addKey", "gate"}},
     {"gate"},
     {{"gate", true}, {"Gate", false}, {"gate ", false}}},
    {"removing a name not held changes nothing",
     {{"addKey", "a"}, {"addKey", "b"}, {"removeKey", "c"}, {"removeKey", "A"}},
     {"a", "b"},
     {{"a", true}, {"b", true}}},
    {"removing a held name keeps the others in order",
     {{"addKey", "a"}, {"addKey", "b"}, {"addKey", "c"}, {"removeKey", "b"}},
     {"a", "c"},
     {{"b", false}, {"c", true}}},
    {"a name removed can be added again, at the end",
     {{"addKey", "a"}, {"addKey", "b"}, {"removeKey", "a"}, {"addKey", "a"}},
     {"b", "a"},
     {{"a", true}}},
};

class Inventory : public testing::Test {
 protected:
  // Registers the FakeFader type that the rig's fade object names.
  void SetUp() override { PrepareKitTest(); }
};

TEST_F(Inventory, KeysThroughTheLevelDataOperations) {
  for (const InventoryCase& c : kInventoryCases) {
    SCOPED_TRACE(c.what);
    // A new stage for each row, so no keys carry over from the row before.
    Stage s({Scene("level", PlayerRig())});
    s.Frames(1);
    // Sent by operation name, as level data would do it, so the test also covers the names under
    // which the player offers them.
    for (const auto& [op, name] : c.ops) s.Object("player").SendMessage(op, Arg::String(name));
    const auto& player = s.Get<kit::Player>("player");
    // Compares whole lists, so a duplicate or a changed order fails too.
    EXPECT_EQ(player.keys, c.keys);
    for (const auto& [name, held] : c.holds) EXPECT_EQ(player.hasKeyName(name), held) << name;
  }
}

TEST_F(Inventory, ToolFlagsAreNoKeyNamesAndANewLevelStartsEmpty) {
  Stage s({Scene("level", PlayerRig()), Scene("next", PlayerRig())});
  s.Frames(1);
  auto& player = s.Get<kit::Player>("player");
  EXPECT_FALSE(player.hasHammer || player.hasBattery || player.hasKey);
  player.hasKey = true;  // what the tool pickup "key" does
  // The flag and the list are separate: setting hasKey neither adds a name to `keys` nor makes
  // hasKeyName answer true.
  EXPECT_FALSE(player.hasKeyName("key"));
  EXPECT_TRUE(player.keys.empty());

  // Scene 0 is the level already running, scene 1 the other one.
  for (int scene : {0, 1}) {  // a reload and a next level
    SCOPED_TRACE(scene);
    // Looked up anew on each pass, because loading a scene replaces the player and a reference
    // from before would point to the old one. Everything is filled first, so an empty inventory
    // afterwards means something.
    auto& filled = s.Get<kit::Player>("player");
    filled.hasHammer = filled.hasBattery = filled.hasKey = true;
    filled.addKey("cellar");
    Scenes::Load(scene);
    s.Frames(1);
    const auto& fresh = s.Get<kit::Player>("player");
    EXPECT_FALSE(fresh.hasHammer || fresh.hasBattery || fresh.hasKey);
    EXPECT_TRUE(fresh.keys.empty());
  }
}

}  // namespace
}  // namespace fp::test
