// A scene file placing a build template gets the template's objects under its own
// ids, hung and posed where the placement says, with the overridden fields.
#include "engine/template_placement.h"

#include <gtest/gtest.h>

#include "engine/build.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

/// A door frame: a lintel with a leaf and a knob whose button swings that leaf.
json Frame() {
  // The root's position differs from those the tests place it at, so a leftover shows. The knob is
  // listed under the frame but names the leaf as parent, and its button targets the leaf, which
  // gives two references by id that must follow any renaming.
  return json::parse(R"({"id": "frame", "tag": "Frame", "position": [9, 9, 9],
    "components": [{"type": "MeshRenderer", "color": [0.5, 0.5, 0.5]}],
    "children": [
      {"id": "leaf", "position": [0, -1, 0],
       "components": [{"type": "MeshRenderer", "color": [0.4, 0.3, 0.2]}, {"type": "DoorScript"}]},
      {"id": "knob", "parent": "leaf", "components": [{"type": "Button",
        "onClick": [{"target": "leaf", "component": "DoorScript", "op": "ChangeDoorState"}]}]}]})");
}

TEST(TemplatePlacement, TheCopyTakesThePlacementsIdPoseAndOverrides) {
  // An override key without a slash names a component of the template's root; "leaf/MeshRenderer"
  // names one of a child, by the id the child has inside the template.
  json objects = json::parse(R"([
    {"id": "hall"},
    {"template": "frame", "id": "front", "parent": "hall", "position": [1, 2, 3],
     "tag": "Exit", "overrides": {"MeshRenderer": {"color": [1, 0, 0]},
                                  "leaf/MeshRenderer": {"mesh": "Plane"}}}])");
  // Works on the array in place, so references into it are taken only afterwards. The copy stands
  // where its placement stood, at index 1 after "hall".
  engine::UnfoldPlacements(objects, {{"frame", Frame()}}, "level.json");
  const json& front = objects[1];
  EXPECT_EQ(front["id"], "front");
  EXPECT_EQ(front["parent"], "hall");
  EXPECT_EQ(front["tag"], "Exit");
  // The placement's position replaces the template's; added together they would give [10, 11, 12].
  EXPECT_EQ(front["position"], json::parse("[1, 2, 3]"));
  EXPECT_EQ(front["components"][0]["color"], json::parse("[1, 0, 0]"));
  EXPECT_FALSE(front.contains("template"));
  const json& leaf = front["children"][0];
  // A child's new id is the placement's id, a slash and its id in the template.
  EXPECT_EQ(leaf["id"], "front/leaf");
  EXPECT_EQ(leaf["components"][0]["mesh"], "Plane");
  const json& knob = front["children"][1];
  EXPECT_EQ(knob["id"], "front/knob");
  // References are renamed along with the ids: a bare "leaf" would match no object of this scene.
  EXPECT_EQ(knob["parent"], "front/leaf");
  EXPECT_EQ(knob["components"][0]["onClick"][0]["target"], "front/leaf");
  // A component type is no id, so it gets no prefix.
  EXPECT_EQ(knob["components"][0]["onClick"][0]["component"], "DoorScript");
}

TEST(TemplatePlacement, TwoCopiesLoadSideBySide) {
  // Goes through the scene loader this time, with the templates given to the stage, so the copies
  // become live objects.
  Stage s({Scene("room", {json::parse(R"({"template": "frame", "id": "a", "position": [1, 0, 0]})"),
                          json::parse(R"({"template": "frame", "id": "b"})")})},
          {}, {{"frame", Frame()}});
  EXPECT_TRUE(s.Exists("a/leaf"));
  EXPECT_TRUE(s.Exists("b/knob"));
  EXPECT_EQ(s.Object("a").Position().x, 1.0f);
  // Zero from the placement, where the template says 9.
  EXPECT_EQ(s.Object("a").Position().y, 0.0f);
  // Three numbers in the file load as an opaque colour: alpha becomes 1.
  EXPECT_EQ(s.Get<MeshRenderer>("a/leaf").color, (Color{0.4f, 0.3f, 0.2f, 1}));
}

TEST(TemplatePlacement, AScreenPlacedOnceKeepsItsChildrensIds) {
  // The flag spares only the children; the root still takes the placement's id.
  json objects = json::parse(R"([{"template": "frame", "id": "front", "keepChildIds": true}])");
  engine::UnfoldPlacements(objects, {{"frame", Frame()}}, "level.json");
  const json& knob = objects[0]["children"][1];
  EXPECT_EQ(objects[0]["id"], "front");
  EXPECT_EQ(knob["id"], "knob");
  // With the ids kept, references to them have to stay bare as well.
  EXPECT_EQ(knob["parent"], "leaf");
  EXPECT_EQ(knob["components"][0]["onClick"][0]["target"], "leaf");
  EXPECT_FALSE(objects[0].contains("keepChildIds"));

  // Placed twice, the kept ids meet: the scene is refused rather than half-wired.
  try {
    // Both copies bring a "leaf" and a "knob", so a reference to "leaf" could mean either. The
    // constructor has to throw, or the line after it reports the failure.
    Stage s(
        {Scene("room", {json::parse(R"({"template": "frame", "id": "a", "keepChildIds": true})"),
                        json::parse(R"({"template": "frame", "id": "b", "keepChildIds": true})")})},
        {}, {{"frame", Frame()}});
    ADD_FAILURE() << "two copies keeping the same ids were loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(e.message.find("duplicate id"), std::string::npos) << e.message;
  }
}

TEST(TemplatePlacement, FaultsNameTheFileAndThePlacement) {
  // Each pair is a placement with one fault and a piece of the message it must cause. The messages
  // speak of 'p', the placement's id, as that is what the author of a level finds in the file.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"template": "nope", "id": "p"})", "object 'p': no build template named 'nope'"},
      {R"({"template": "frame", "id": "p", "colour": 1})", "object 'p': unknown key \"colour\""},
      {R"({"template": "frame", "id": "p", "overrides": {"Light": {"range": 2}}})",
       "object 'p': overrides 'Light': object 'p' has no Light component"},
      {R"({"template": "frame", "id": "p", "overrides": {"door/MeshRenderer": {}}})",
       "the template has no object 'door'"},
      {R"({"template": "loop", "id": "p"})", "nest deeper than"},
      {R"({"template": "frame"})", "needs a non-empty string \"id\""},
      {R"({"template": "frame", "id": "p", "keepChildIds": "yes"})", "must be true or false"},
  };
  // Contains a placement of itself, so unfolding it would never end without a limit on depth.
  json loop = json::parse(R"({"id": "loop", "children": [{"template": "loop", "id": "again"}]})");
  for (const auto& [placement, message] : cases) {
    // A fresh array for every case, since unfolding changes the one it is given.
    json objects = json::array({json::parse(placement)});
    try {
      engine::UnfoldPlacements(objects, {{"frame", Frame()}, {"loop", loop}}, "level.json");
      ADD_FAILURE() << placement << " was accepted";
    } catch (const engine::LoadError& e) {
      // The file name handed to UnfoldPlacements must show up in each message, whichever check
      // refused the placement.
      EXPECT_NE(e.message.find("level.json"), std::string::npos) << e.message;
      EXPECT_NE(e.message.find(message), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace fp::test
