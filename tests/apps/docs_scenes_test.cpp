// Every whole scene the docs show loads as the docs say it does: an example a level
// designer copies must not be refused by the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/apps/doc_blocks.h"
#include "tests/apps/one_scene_run.h"

namespace fp::app {
namespace {

using nlohmann::json;

TEST(DocScenes, EveryWholeSceneOfTheDocsLoads) {
  const char* root = std::getenv("FP_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "ctest sets FP_SOURCE_DIR";
  int scenes = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(root) / "docs")) {
    if (entry.path().extension() != ".md") continue;
    const std::string doc = entry.path().filename().string();
    for (const json& block : test::JsonBlocks(test::DocText(doc))) {
      if (!test::IsScene(block)) continue;
      ++scenes;
      const json script = {{"scene", block.value("name", "")}, {"steps", json::array()}};
      const test::Played run = test::PlayOneScene(block.dump(2), script.dump(2));
      EXPECT_EQ(run.status, 0) << "a scene of docs/" << doc << " does not load:\n" << run.err;
    }
  }
  EXPECT_GT(scenes, 0) << "the docs show whole scenes";
}

}  // namespace
}  // namespace fp::app
