// The demo campaign played headless from start to end, as `fpmission run` plays it:
// the wall time it takes against the game time it covers. Two campaigns: the one the
// demo had when this measure began (kept frozen under fixtures/, so the figure stays
// comparable while the demo's levels change) and the demo's own.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "apps/game_registry.h"
#include "apps/kit_steps.h"
#include "apps/run_options.h"
#include "platform/describe.h"

namespace {

namespace fs = std::filesystem;

void PlayCampaign(benchmark::State& state, const fs::path& root) {
  static const bool registered = [] {
    fp::app::RegisterGame(fp::GlobalRegistry());
    fp::app::RegisterKitSteps();
    return true;
  }();
  (void)registered;
  // The stored settings go to memory where the machine has it, so that the figure is
  // the game's own cost and not the disk's flush time.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path data = base / "fpmission-campaign-bench";
  fp::app::RunOptions options;
  options.build = (root / "build.json").string();
  options.script = (root / "scripts" / "campaign.json").string();
  options.dataDir = data.string();
  options.freshData = true;
  options.quiet = true;
  int status = 0;
  double game = 0;  // a chained campaign knows its length only once played
  options.playedSeconds = &game;
  for (auto _ : state) status = fp::app::Run(options);
  if (status != 0)
    state.SkipWithError(
        ("the campaign did not play through: status " + std::to_string(status)).c_str());
  state.counters["game s"] = game;
  state.counters["wall/game"] = benchmark::Counter(
      game, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  fs::remove_all(data);
}

void BM_CampaignFrozen(benchmark::State& state) {
  PlayCampaign(state, fs::path(FP_BENCH_DIR) / "fixtures" / "campaign");
}
BENCHMARK(BM_CampaignFrozen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CampaignDemo(benchmark::State& state) {
  PlayCampaign(state, fs::path(FP_BENCH_DIR) / ".." / "content");
}
BENCHMARK(BM_CampaignDemo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
