// The complete small level of docs/levels.md plays as its guide says: its script,
// run on a build of that one scene, holds every expectation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/apps/doc_blocks.h"
#include "tests/apps/one_scene_run.h"

namespace fp::app {
namespace {

using nlohmann::json;

TEST(LevelsGuide, ExampleLevelPlaysThroughItsScript) {
  const std::string text = test::DocText("levels.md");
  ASSERT_FALSE(text.empty()) << "docs/levels.md is missing";

  std::vector<json> scenes, scripts;
  for (json& block : test::JsonBlocks(text)) {
    if (!block.is_object()) continue;
    if (block.contains("objects")) scenes.push_back(block);
    if (block.contains("steps")) scripts.push_back(block);
  }
  ASSERT_EQ(scenes.size(), 1u) << "the guide holds one complete scene";
  ASSERT_EQ(scripts.size(), 1u) << "the guide holds one complete script";
  EXPECT_EQ(scripts[0].value("scene", ""), scenes[0].value("name", ""))
      << "the script starts in the example level";

  const test::Played run = test::PlayOneScene(scenes[0].dump(2), scripts[0].dump(2));
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
}  // namespace fp::app
