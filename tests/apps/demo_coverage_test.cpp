// The demo build shows every behaviour of the game: each registered class appears
// in some scene of content/build.json; and its campaign plays every level's walkthrough.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/build.h"
#include "engine/json_file.h"
#include "platform/describe.h"

namespace fp::app {
namespace {

void Collect(const nlohmann::json& objects, std::set<std::string>& used) {
  for (const auto& o : objects) {
    if (o.contains("components"))
      for (const auto& c : o["components"]) used.insert(c.value("type", ""));
    if (o.contains("children")) Collect(o["children"], used);
  }
}

TEST(DemoBuild, UsesEveryBehaviourClassInSomeScene) {
  const char* root = std::getenv("FP_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "ctest sets FP_SOURCE_DIR";
  engine::Build build = engine::ReadBuild(std::string(root) + "/content/build.json");
  std::set<std::string> used;
  for (const auto& scene : build.scenes) Collect(scene.data["objects"], used);
  for (const auto& [name, desc] : build.templates) Collect(nlohmann::json::array({desc}), used);
  std::vector<std::string> unused;
  for (const auto& cls : GlobalRegistry().All())
    if (cls->isBehaviour && !used.count(cls->name) && cls->name.rfind("Test", 0) != 0 &&
        cls->name != "Probe")
      unused.push_back(cls->name);
  EXPECT_TRUE(unused.empty()) << "not in any demo scene: " << testing::PrintToString(unused);
}

// A walkthrough added for a new level, and not chained into the campaign, would leave the
// campaign short of a level without any test noticing.
TEST(DemoBuild, CampaignChainsEveryLevelsWalkthroughOnce) {
  const char* root = std::getenv("FP_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "ctest sets FP_SOURCE_DIR";
  const std::filesystem::path scripts = std::filesystem::path(root) / "content" / "scripts";
  std::multiset<std::string> chained;
  const nlohmann::json campaign = engine::ReadJsonFile(scripts / "campaign.json");
  for (const auto& entry : campaign.at("chain"))
    if (entry.is_string()) chained.insert(entry.get<std::string>());
  std::multiset<std::string> walkthroughs;
  for (const auto& f : std::filesystem::directory_iterator(scripts)) {
    const std::string name = f.path().filename().string();
    if (name.starts_with("campaign_") && name.ends_with(".json")) walkthroughs.insert(name);
  }
  EXPECT_EQ(chained, walkthroughs);
}

}  // namespace
}  // namespace fp::app
