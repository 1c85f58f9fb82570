// Fuzzes what a build reads before and while it plays: the manifest, a scene and a
// template. The input holds them in this order, split by lines "---"; a part left out
// is a small sound one, so most inputs reach the scene loader and the frame loop.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() < 2) {
    const std::size_t cut = text.find("\n---\n", at);
    if (cut == std::string_view::npos) break;
    parts.emplace_back(text.substr(at, cut - at));
    at = cut + 5;
  }
  parts.emplace_back(text.substr(at));
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fp;
  fuzz::RegisterOnce();
  const std::vector<std::string> parts = Parts(fuzz::AsText(data, size));
  // One part: the scene. Two: manifest and scene. Three: manifest, scene, template.
  const std::string manifest =
      parts.size() >= 2 ? parts[0]
                        : R"({"scenes": ["scene.json"], "templates": ["template.json"]})";
  const std::string scene = parts.size() >= 2 ? parts[1] : parts[0];
  const std::string templ = parts.size() >= 3 ? parts[2] : R"({"id": "crate"})";
  const auto dir = fuzz::FreshFolder("scene");
  fuzz::WriteFile(dir / "build.json", manifest);
  fuzz::WriteFile(dir / "scene.json", scene);
  fuzz::WriteFile(dir / "template.json", templ);
  try {
    auto build = std::make_shared<const engine::Build>(engine::ReadBuild(dir / "build.json"));
    engine::CheckBuildLoads(build);
    GlobalRegistry().ResetCounters();
    engine::Engine engine(build);
    engine.LoadSceneNow(0);
    for (const auto& [name, desc] : build->templates) engine.Spawn(name, Vec3(0.0f));
    for (int frame = 0; frame < 5; ++frame) engine.Step(1.0f / 30.0f);
  } catch (const engine::LoadError&) {
    // A refused file is the expected end of most inputs.
  }
  return 0;
}
