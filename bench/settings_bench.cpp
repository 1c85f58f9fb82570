// What stored settings cost a frame: Commit() runs every frame, so with nothing changed it must
// be free, and one changed key (a slider being dragged) is one small WAL transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/settings_store.h"

namespace fp::engine {
namespace {

namespace fs = std::filesystem;

/// A store file in a fresh temporary directory holding a typical number of settings.
class StoreFile {
 public:
  StoreFile() {
    std::string tmpl = (fs::temp_directory_path() / "settings_bench.XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
    store_ = SettingsStore::Open(dir_ / "settings.db", nullptr);
    for (int i = 0; i < 40; ++i) store_->SetInt("setting." + std::to_string(i), i);
    store_->SetFloat("sensitivity", 0.5f);
    if (!store_->Commit()) std::abort();
  }
  ~StoreFile() {
    store_.reset();
    fs::remove_all(dir_);
  }
  SettingsStore& store() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<SettingsStore> store_;
};

void BM_FrameCommitWithNoChange(benchmark::State& state) {
  StoreFile file;
  SettingsStore& store = file.store();
  for (auto _ : state) {
    store.SetFloat("sensitivity", 0.5f);  // the game writes the same value again
    benchmark::DoNotOptimize(store.Commit());
  }
  if (store.commits() != 1) state.SkipWithError("a Commit with no change did disk work");
}
BENCHMARK(BM_FrameCommitWithNoChange);

void BM_FrameCommitWithOneChangedKey(benchmark::State& state) {
  StoreFile file;
  SettingsStore& store = file.store();
  float value = 0;
  for (auto _ : state) {
    store.SetFloat("sensitivity", value += 0.001f);
    if (!store.Commit()) state.SkipWithError("Commit failed");
  }
  state.counters["commits"] = static_cast<double>(store.commits());
}
BENCHMARK(BM_FrameCommitWithOneChangedKey);

}  // namespace
}  // namespace fp::engine
