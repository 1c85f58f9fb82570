// The frame loop's own costs: per-frame hooks against plain virtual calls, finding
// objects by tag against a scan, and a timed sequence's wait and resume.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "platform/platform.h"
#include "support/virtual_baseline.h"

namespace {

using nlohmann::json;

/// The cheapest behaviour with a per-frame hook.
class Ticker : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchTicker";
  static void Describe(fp::Describer<Ticker>&) {}
  void OnFrame() override { ++ticks; }
  long ticks = 0;
};

class Waiter : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchWaiter";
  static void Describe(fp::Describer<Waiter>&) {}
  fp::Sequence Loop() {
    for (;;) {
      ++resumes;
      co_await fp::WaitNextFrame();
    }
  }
  long resumes = 0;
};

fp::Registry& BenchRegistry() {
  static fp::Registry r = [] {
    fp::Registry reg;
    reg.Add<Ticker>();
    reg.Add<Waiter>();
    return reg;
  }();
  return r;
}

json SceneOf(long n, const char* type, int tagged) {
  json objects = json::array();
  for (long i = 0; i < n; ++i) {
    json o{{"id", "o" + std::to_string(i)}, {"components", json::array({{{"type", type}}})}};
    if (i % 100 < tagged) o["tag"] = "Ammo";
    objects.push_back(o);
  }
  return json{{"name", "bench"}, {"objects", objects}};
}

void BM_FrameOverBehaviours(benchmark::State& state) {
  fp::engine::Engine engine(fp::engine::MakeBuild({SceneOf(state.range(0), "BenchTicker", 0)}),
                            BenchRegistry());
  engine.LoadSceneNow(0);
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverBehaviours)->Arg(100)->Arg(1000)->Arg(10000);

/// The baseline: the same number of objects made behind a factory in another
/// translation unit, so each call is a real indirect call, as a hook call must be.
void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<fp::bench::Tickable>> objects =
      fp::bench::MakeTickables(state.range(0));
  for (auto _ : state) {
    for (auto& o : objects) o->Tick();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(objects.front()->ticks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FindByTag(benchmark::State& state) {
  // 10,000 objects, 1 in 100 tagged: the index visits only the tagged ones.
  fp::engine::Engine engine(fp::engine::MakeBuild({SceneOf(10000, "BenchTicker", 1)}),
                            BenchRegistry());
  engine.LoadSceneNow(0);
  for (auto _ : state) benchmark::DoNotOptimize(fp::FindObjectsWithTag("Ammo"));
}
BENCHMARK(BM_FindByTag);

void BM_FindByLinearScan(benchmark::State& state) {
  fp::engine::Engine engine(fp::engine::MakeBuild({SceneOf(10000, "BenchTicker", 1)}),
                            BenchRegistry());
  engine.LoadSceneNow(0);
  auto& world = engine.world();
  for (auto _ : state) {
    std::vector<fp::SceneObject> found;
    for (fp::ObjectId id : world.order())
      if (const auto* o = world.Get(id); o && o->activeInHierarchy && o->tag == "Ammo")
        found.emplace_back(id);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindByLinearScan);

void BM_SequenceWaitAndResume(benchmark::State& state) {
  fp::engine::Engine engine(fp::engine::MakeBuild({SceneOf(state.range(0), "BenchWaiter", 0)}),
                            BenchRegistry());
  engine.LoadSceneNow(0);
  for (fp::ObjectId id : engine.world().order()) {
    auto* w = dynamic_cast<Waiter*>(engine.world().Get(id)->components.front());
    w->StartSequence(w->Loop());
  }
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequenceWaitAndResume)->Arg(100)->Arg(1000);

}  // namespace
