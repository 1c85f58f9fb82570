// `fpmission map`: the story level drawn from above in edit mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "apps/map_command.h"
#include "tests/support/harness.h"

namespace fp::test {
namespace {

using nlohmann::json;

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
  EXPECT_TRUE(map.faults.empty()) << map.faults.front();
  EXPECT_TRUE(Has(map.svg, "<rect class=\"gizmo\" data-object=\"introBox\""));
  EXPECT_TRUE(Has(map.svg, "stroke=\"rgb(255,204,0)\""));
  EXPECT_TRUE(Has(map.svg, "<rect class=\"gizmo\" data-object=\"radioBox\""));
  EXPECT_TRUE(Has(map.svg, "stroke=\"rgb(0,204,255)\""));
  EXPECT_EQ(map.gizmos, 3) << "the box behind the closed exit door is not live yet";
  EXPECT_TRUE(Has(map.svg, "<rect class=\"collider trigger\" data-object=\"exitBox\""));
  const std::size_t ghost = map.svg.find("data-object=\"ghost\"><circle");
  ASSERT_NE(ghost, std::string::npos) << "every object is a dot";
  EXPECT_TRUE(Has(map.svg.substr(ghost, 120), "fill=\"#222\""))
      << "the ghost hides itself only in play: in edit mode its start does not run";
}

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

}  // namespace
}  // namespace fp::test
