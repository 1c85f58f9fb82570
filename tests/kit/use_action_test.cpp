// The use action: a press of "Use" on a usable thing within reach sends "PickUpItem"
// with the player object to that thing and each of its parents, and to nothing else.
#include <gtest/gtest.h>

#include "tests/kit/kit_stage.h"

namespace fp::test {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

struct UseCase {
  const char* what;
  const char* tag;  ///< of the thing in view
  float distance;   ///< from the camera to the thing's near face, scene units
  Names reached;    ///< objects that got "PickUpItem" from the player
};

const UseCase kUseCases[] = {
    {"usable within reach", "Usable", 1.9f, {"box", "shelf", "room"}},
    {"usable out of reach", "Usable", 2.1f, {}},
    {"within reach but not usable", "Untagged", 1.0f, {}},
};

json Witnessed(const std::string& id, json extra) {
  return Obj(id, json::array({{{"type", "Witness"}}}), std::move(extra));
}

TEST(UseAction, PressOnAUsableThingReachesItAndItsParentsOnce) {
  PrepareKitTest();
  for (const UseCase& c : kUseCases) {
    SCOPED_TRACE(c.what);
    json box = Witnessed("box", {{"tag", c.tag},
                                 {"position", {0, 0, c.distance + 0.25f}},
                                 {"children", json::array({Witnessed("label", {})})}});
    box["components"].push_back({{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}});
    json shelf = Witnessed("shelf", {{"children", json::array({box})}});
    auto objects = PlayerRig();
    objects.push_back(
        Witnessed("room", {{"position", {0, 1.6, 0}}, {"children", json::array({shelf})}}));
    Stage s({Scene("level", objects)});
    s.Frames(1);
    s.Hold("Use");  // pressed in the next frame, then held
    s.Frames(10);
    for (const char* id : {"box", "shelf", "room", "label"}) {
      bool reached = std::find(c.reached.begin(), c.reached.end(), id) != c.reached.end();
      EXPECT_EQ(s.Get<Witness>(id).pickedUpBy, reached ? Names{"player"} : Names{}) << id;
    }
  }
}

}  // namespace
}  // namespace fp::test
