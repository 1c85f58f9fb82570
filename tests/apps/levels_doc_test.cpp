// The complete small level of docs/levels.md plays as its guide says: its script,
// run on a build of that one scene, holds every expectation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/apps/one_scene_run.h"

namespace fp::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// Every ```json block of a markdown text that is a whole JSON document; fragments
/// that only show a piece of a scene are skipped.
std::vector<json> JsonBlocks(const std::string& text) {
  std::vector<json> blocks;
  const std::string open = "```json\n", close = "\n```";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    std::size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    json block = json::parse(text.substr(at, end - at), nullptr, false);
    if (!block.is_discarded()) blocks.push_back(std::move(block));
    at = end;
  }
  return blocks;
}

TEST(LevelsGuide, ExampleLevelPlaysThroughItsScript) {
  const char* root = std::getenv("FP_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "ctest sets FP_SOURCE_DIR";
  std::ifstream in(fs::path(root) / "docs" / "levels.md");
  ASSERT_TRUE(in) << "docs/levels.md is missing";
  std::stringstream text;
  text << in.rdbuf();

  std::vector<json> scenes, scripts;
  for (json& block : JsonBlocks(text.str())) {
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
