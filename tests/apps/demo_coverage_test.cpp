// The demo build shows every behaviour of the game: each registered class appears
// in some scene of content/build.json.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/build.h"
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

}  // namespace
}  // namespace fp::app
