// `fpmission map`: the story level drawn from above in edit mode.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "apps/map_command.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

// An empty FP_SOURCE_DIR counts as unset. The fallback takes three parent steps from this source
// file, past its name, triggers and tests, to reach the directory that holds content.
std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("FP_SOURCE_DIR"); dir && *dir) return dir;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

bool Has(const std::string& svg, const std::string& part) {
  return svg.find(part) != std::string::npos;
}

TEST(MapCommand, DrawsTheStoryLevelsTriggerBoxesInTheirColoursWithoutPlayingIt) {
  const app::MapPicture map =
      app::DrawMap(engine::ReadBuild(SourceDir() / "content" / "build.json"), "story_night", 1);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(map.faults.empty()) << map.faults.front();
  EXPECT_TRUE(Has(map.svg, "<rect class=\"gizmo\" data-object=\"introBox\""));
  EXPECT_TRUE(Has(map.svg, "stroke=\"rgb(255,204,0)\""));
  EXPECT_TRUE(Has(map.svg, "<rect class=\"gizmo\" data-object=\"radioBox\""));
  EXPECT_TRUE(Has(map.svg, "stroke=\"rgb(0,204,255)\""));
  EXPECT_EQ(map.gizmos, 3) << "the box behind the closed exit door is not live yet";
  // Being not live costs the exit box its gizmo only; its collider is still drawn.
  EXPECT_TRUE(Has(map.svg, "<rect class=\"collider trigger\" data-object=\"exitBox\""));
  const std::size_t ghost = map.svg.find("data-object=\"ghost\"><circle");
  ASSERT_NE(ghost, std::string::npos) << "every object is a dot";
  // The 120-character window keeps the search near the ghost's own dot, so the fill of a distant
  // object cannot satisfy it.
  EXPECT_TRUE(Has(map.svg.substr(ghost, 120), "fill=\"#222\""))
      << "the ghost hides itself only in play: in edit mode its start does not run";
}

// The object's name holds the characters that would end an attribute or open a tag, so it must
// appear only in escaped form. The box's colour also shows that alpha is written apart from the
// rgb value, as stroke-opacity.
TEST(MapCommand, WritesAuthoredNamesAsTextNotMarkup) {
  const json level = Scene(
      "odd", {Obj("a<b&\"c\"",
                  json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                               {{"type", "TriggerBox2"}, {"triggerboxColor", {1, 0, 0, 0.25}}}}))});
  const app::MapPicture map = app::DrawMap(engine::MakeBuild({level}), "odd", 1);
  EXPECT_FALSE(Has(map.svg, "a<b"));
  EXPECT_TRUE(Has(map.svg, "data-object=\"a&lt;b&amp;&quot;c&quot;\""));
  EXPECT_TRUE(Has(map.svg, "stroke=\"rgb(255,0,0)\" stroke-opacity=\"0.250\""));
}

// A map shows the level, not the screen: walls and floors filled in their colours, the
// higher over the lower, interface elements left out, and names on one spot kept apart.
TEST(MapCommand, FillsMeshesLeavesTheInterfaceOutAndKeepsNamesApart) {
  // The hud object has no components of its own; only its child has a ScreenRect, yet both must be
  // left out. The wall's centre is at height 1.5 and the floor's at 0, which decides their drawing
  // order.
  std::vector<json> objects = {
      Obj("floor", json::array({{{"type", "MeshRenderer"}, {"color", {0.5, 0.25, 0, 1}}}}),
          {{"position", {0, 0, 0}}, {"scale", {10, 0.1, 10}}}),
      Obj("wall", json::array({{{"type", "MeshRenderer"}, {"color", {1, 1, 1, 1}}}}),
          {{"position", {0, 1.5, 4}}, {"scale", {10, 3, 0.2}}}),
      Obj("hud", json::array(),
          {{"children", json::array({Obj("score", json::array({{{"type", "ScreenRect"}},
                                                               {{"type", "TextLabel"}}}))})}})};
  // Without a position the crates all share one spot, and without a mesh they add nothing to the
  // shape count.
  for (int i = 0; i < 20; ++i) objects.push_back(Obj(fmt::format("crate{}", i)));
  const app::MapPicture map = app::DrawMap(engine::MakeBuild({Scene("room", objects)}), "room", 1);
  EXPECT_FALSE(Has(map.svg, "data-object=\"hud\""));
  EXPECT_FALSE(Has(map.svg, "data-object=\"score\""));
  const std::size_t floor = map.svg.find("<rect class=\"mesh\" data-object=\"floor\"");
  const std::size_t wall = map.svg.find("<rect class=\"mesh\" data-object=\"wall\"");
  ASSERT_NE(floor, std::string::npos);
  ASSERT_NE(wall, std::string::npos);
  // SVG paints later elements over earlier ones, so the lower mesh must come first in the text.
  EXPECT_LT(floor, wall) << "the wall stands on the floor and is drawn over it";
  // 0.5 * 255 = 127.5 is rounded up to 128, and 0.25 * 255 = 63.75 to 64.
  EXPECT_TRUE(Has(map.svg.substr(floor, 200), "fill=\"rgb(128,64,0)\""));
  EXPECT_EQ(map.shapes, 2);
  // Twenty crates on one spot: every name gets a place of its own.
  std::set<std::string> anchors;
  for (std::size_t at = map.svg.find("data-object=\"crate"); at != std::string::npos;
       at = map.svg.find("data-object=\"crate", at + 1)) {
    const std::size_t text = map.svg.find("<text x=", at);
    // The key is the text from "<text x=" up to the font size, which holds the label's position.
    // Two names at the same place would collapse into one entry of the set and bring the count
    // below 20.
    anchors.insert(map.svg.substr(text, map.svg.find(" font-size", text) - text));
  }
  EXPECT_EQ(anchors.size(), 20u);
}

}  // namespace
}  // namespace fp::test
