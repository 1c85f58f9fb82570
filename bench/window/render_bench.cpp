// What a picture costs in software rendering: the render view's snapshot, a demo level
// drawn with its interface, the same with the glitch pass, every scene of the demo
// build 6 s in, past its fade (BM_Scene/NAME), against clearing the picture alone.
// Each frame ends in glFinish; the drawing is done by the rasteriser's own threads, so
// times are wall-clock times. BM_Scene draws the window proof's reference frame before
// each of its frames (reference_level.h) and reports both and their ratio: a shared
// machine's speed changes from minute to minute, the ratio much less.
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/fp_window_bench
//   bench/window/frame-times.sh   (every scene's ratio, and what it comes to on the proof's
//   machine)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "apps/game_registry.h"
#include "bench/window/reference_level.h"
#include "engine/engine.h"
#include "engine/render_view.h"
#include "window/desktop_window.h"
#include "window/interface_pass.h"
#include "window/render/scene_renderer.h"
#include "window/render/ui_renderer.h"

namespace {

using namespace fp;

constexpr int kW = 1280, kH = 720;

struct Painter {
  std::unique_ptr<window::DesktopWindow> window;
  std::unique_ptr<window::InterfacePass> interface;
  std::unique_ptr<render::SceneRenderer> scene;
  std::unique_ptr<render::UiRenderer> ui;
  std::unique_ptr<bench::ReferenceLevel> reference;
  Painter() {
    window::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.offscreen = true;
    window = std::make_unique<window::DesktopWindow>(o);
    interface = std::make_unique<window::InterfacePass>();
    scene = std::make_unique<render::SceneRenderer>(window->flavor());
    ui = std::make_unique<render::UiRenderer>(window->flavor());
    reference = std::make_unique<bench::ReferenceLevel>(window->flavor());
  }
  static Painter& Shared() {
    static Painter p;
    return p;
  }
};

/// The demo build at `scene`, played `seconds` in.
std::unique_ptr<engine::Engine> Played(const char* scene, double seconds) {
  static bool registered = false;
  if (!registered) {
    app::RegisterGame(GlobalRegistry());
    registered = true;
  }
  auto e = std::make_unique<engine::Engine>(
      engine::ReadBuild(std::string(FP_SOURCE_DIR) + "/content/build.json"));
  e->LoadSceneNow(scene);
  for (int f = 0; f < int(seconds * 60); ++f) {
    e->Step(1.0f / 60);
    e->input().EndFrame();
  }
  return e;
}

double ProcessSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

enum class Part { Both, World, Interface };

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

/// The median and the 90th percentile of `ms`, which it sorts.
std::pair<double, double> MedianAndP90(std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

void Frame(Painter& p, engine::Engine& e, const engine::RenderView& view, Part part) {
  p.interface->Run(e, view, {}, 1.0f / 60);
  if (part == Part::Interface) {
    glViewport(0, 0, kW, kH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    p.scene->Draw(view);
  }
  if (part != Part::World) p.ui->Draw(ImGui::GetDrawData(), kW, kH);
  glFinish();
}

void Draw(benchmark::State& state, const char* scene, double seconds, Part part = Part::Both) {
  Painter& p = Painter::Shared();
  auto e = Played(scene, seconds);
  const engine::RenderView view = engine::TakeRenderView(*e, kW, kH);
  const double cpuBefore = ProcessSeconds();
  for (auto _ : state) Frame(p, *e, view, part);
  // Processor time of every thread of the process, the rasteriser's included: on a
  // shared machine wall-clock time also counts the waits for a core.
  state.counters["cpu_ms"] = (ProcessSeconds() - cpuBefore) * 1e3 / double(state.iterations());
  state.counters["items"] = double(view.items.size());
  state.counters["elements"] = double(view.interface.size());
}

/// A scene's whole frame with the reference frame drawn just before each: the time
/// reported is the scene's alone.
void DrawBesideReference(benchmark::State& state, const char* scene) {
  Painter& p = Painter::Shared();
  auto e = Played(scene, 6.0);
  const engine::RenderView view = engine::TakeRenderView(*e, kW, kH);
  std::vector<double> sceneMs, referenceMs;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    p.reference->Draw(kW, kH);
    glFinish();
    referenceMs.push_back(Milliseconds(start));
    start = Clock::now();
    Frame(p, *e, view, Part::Both);
    sceneMs.push_back(Milliseconds(start));
    state.SetIterationTime(sceneMs.back() / 1e3);
  }
  const auto [median, p90] = MedianAndP90(sceneMs);
  const auto [referenceMedian, referenceP90] = MedianAndP90(referenceMs);
  state.counters["median_ms"] = median;
  state.counters["p90_ms"] = p90;
  state.counters["reference_median_ms"] = referenceMedian;
  state.counters["reference_p90_ms"] = referenceP90;
  state.counters["vs_reference"] = median / referenceMedian;
  state.counters["vs_reference_p90"] = p90 / referenceP90;
  state.counters["items"] = double(view.items.size());
  state.counters["elements"] = double(view.interface.size());
}

void BM_ClearOnly(benchmark::State& state) {
  Painter::Shared();
  for (auto _ : state) {
    glViewport(0, 0, kW, kH);
    glClearColor(0.4f, 0.6f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawLevel(benchmark::State& state) { Draw(state, "mission_ammo", 2.5); }
BENCHMARK(BM_DrawLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawLevelWorldOnly(benchmark::State& state) {
  Draw(state, "mission_ammo", 2.5, Part::World);
}
BENCHMARK(BM_DrawLevelWorldOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawLevelInterfaceOnly(benchmark::State& state) {
  Draw(state, "mission_ammo", 2.5, Part::Interface);
}
BENCHMARK(BM_DrawLevelInterfaceOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawLevelWithGlitch(benchmark::State& state) { Draw(state, "fx_look", 1.0); }
BENCHMARK(BM_DrawLevelWithGlitch)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One benchmark per scene of the demo build, in build order: the whole frame beside
/// the reference frame, then the world alone.
const bool kEveryScene = [] {
  const engine::Build demo = engine::ReadBuild(std::string(FP_SOURCE_DIR) + "/content/build.json");
  for (const engine::SceneFile& scene : demo.scenes)
    benchmark::RegisterBenchmark(
        ("BM_Scene/" + scene.name).c_str(),
        [name = scene.name](benchmark::State& state) { DrawBesideReference(state, name.c_str()); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseManualTime();
  for (const engine::SceneFile& scene : demo.scenes)
    benchmark::RegisterBenchmark(("BM_SceneWorld/" + scene.name).c_str(),
                                 [name = scene.name](benchmark::State& state) {
                                   Draw(state, name.c_str(), 6.0, Part::World);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.3)
        ->UseRealTime();
  return true;
}();

void BM_TakeRenderView(benchmark::State& state) {
  auto e = Played("mission_ammo", 2.5);
  for (auto _ : state) benchmark::DoNotOptimize(engine::TakeRenderView(*e, kW, kH));
}
BENCHMARK(BM_TakeRenderView)->Unit(benchmark::kMicrosecond);

}  // namespace
