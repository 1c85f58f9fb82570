// Per-frame costs of the camera effects: one glitch pass (timers, draws and property
// writes, without the rest of the frame) and one frame of the smoothed look over its
// full window.
#include <benchmark/benchmark.h>

#include "camera_fx/glitch_effect.h"
#include "camera_fx/smooth_mouse.h"
#include "engine/engine.h"
#include "platform/platform.h"

namespace {

using nlohmann::json;

fp::Registry& FxRegistry() {
  static fp::Registry r = [] {
    fp::Registry reg;
    reg.Add<fp::camera_fx::GlitchEffect>();
    reg.Add<fp::camera_fx::SmoothMouse>();
    return reg;
  }();
  return r;
}

/// An engine with one object carrying `component`, played for one frame.
template <class T>
T& LoneComponent(fp::engine::Engine& engine) {
  engine.LoadSceneNow(0);
  engine.Step(1.0f / 60);
  auto* c =
      dynamic_cast<T*>(engine.world().Get(engine.world().order().front())->components.front());
  return *c;
}

json SceneWith(json component) {
  return json{{"name", "bench"},
              {"objects", json::array({{{"id", "o"}, {"components", json::array({component})}}})}};
}

void BM_GlitchPass(benchmark::State& state) {
  fp::engine::Engine engine(fp::engine::MakeBuild({SceneWith({{"type", "GlitchEffect"},
                                                              {"shader", "glitch"},
                                                              {"displacementMap", "noise"},
                                                              {"intensity", 1}})}),
                            FxRegistry());
  auto& fx = LoneComponent<fp::camera_fx::GlitchEffect>(engine);
  fp::RenderImage src{1280, 720, ""}, dst;
  long n = 0;
  for (auto _ : state) {
    fx.OnPostProcess(src, dst);
    // The trace keeps every changed write; drop it now and then so memory stays flat.
    if ((++n & 1023) == 0) engine.trace().Clear();
  }
}
BENCHMARK(BM_GlitchPass);

void BM_SmoothMouseFrame(benchmark::State& state) {
  fp::engine::Engine engine(
      fp::engine::MakeBuild({SceneWith({{"type", "SmoothMouse"}, {"axes", "MouseXAndY"}})}),
      FxRegistry());
  auto& look = LoneComponent<fp::camera_fx::SmoothMouse>(engine);
  engine.input().axes["Mouse X"] = 0.25f;
  engine.input().axes["Mouse Y"] = 0.1f;
  for (int i = 0; i < 40; ++i) look.OnFrame();  // fill the window first
  for (auto _ : state) look.OnFrame();
}
BENCHMARK(BM_SmoothMouseFrame);

}  // namespace
