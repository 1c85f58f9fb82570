// Fuzzes input scripts: parsed and checked, then played against a small scene with a
// button, a slider and a label, so steps and expectations reach the engine.
#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/script.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char* const kScene = R"({"name": "stage", "objects": [
  {"id": "label", "components": [{"type": "TextLabel", "text": "hi"}]},
  {"id": "button", "components": [{"type": "Button"}]},
  {"id": "slider", "components": [{"type": "Slider"}]},
  {"id": "camera", "components": [{"type": "Camera"}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fp;
  fuzz::RegisterOnce();
  static const auto build = [] {
    std::vector<nlohmann::json> scenes{nlohmann::json::parse(kScene)};
    return std::make_shared<const engine::Build>(engine::MakeBuild(std::move(scenes)));
  }();
  try {
    engine::Script script(engine::ParseJsonText(fuzz::AsText(data, size), "fuzz.json"),
                          "fuzz.json");
    GlobalRegistry().ResetCounters();
    engine::Engine engine(build);
    script.WatchTrace(engine.trace());
    engine.LoadSceneNow(0);
    const float dt = script.frameTime();
    double clock = 0;
    // A step can be due at any frame; a short run reaches those of the first seconds.
    for (long frame = 1; frame <= 120 && !script.stopRequested(); ++frame) {
      script.BeforeFrame(engine, frame, clock);
      if (script.stopRequested() || script.restartRequested()) break;
      engine.Step(dt);
      clock += dt;
      script.AfterFrame(engine, clock);
      engine.trace().DropEvents();
    }
  } catch (const engine::LoadError&) {
  }
  return 0;
}
