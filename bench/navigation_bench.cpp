// What enemies cost: building the navigation mesh of the largest demo level, one path
// across it, and headless frames of a walled arena where 50 enemies hunt the player.
// Each has a baseline measured in the same run: loading that level without building
// its mesh, one ray across it, and the same arena with its 50 enemies standing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "apps/game_registry.h"
#include "engine/engine.h"
#include "engine/navigation/navigation.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using fp::Vec3;
using fp::engine::Build;
using fp::engine::Engine;
using nlohmann::json;

fp::Registry& GameRegistry() {
  static const bool registered = [] {
    fp::app::RegisterGame(fp::GlobalRegistry());
    return true;
  }();
  (void)registered;
  return fp::GlobalRegistry();
}

/// The demo build and the index of its scene whose navigation mesh has the most tiles.
struct LargestLevel {
  std::shared_ptr<const Build> build;
  int index = 0;
  std::string name;
  int tiles = 0;
  Vec3 low{0.0f}, high{0.0f};  ///< corners of its walkable ground, for the path
};

const LargestLevel& Largest() {
  static const LargestLevel largest = [] {
    LargestLevel l;
    l.build = std::make_shared<const Build>(
        fp::engine::ReadBuild(fs::path(FP_BENCH_DIR) / ".." / "content" / "build.json"));
    for (int i = 0; i < static_cast<int>(l.build->scenes.size()); ++i) {
      Engine engine(l.build, GameRegistry());
      engine.LoadSceneNow(i);
      engine.navigation().Update();
      if (engine.navigation().stats().tiles > l.tiles) {
        l.tiles = engine.navigation().stats().tiles;
        l.index = i;
        l.name = engine.activeSceneName();
      }
    }
    Engine engine(l.build, GameRegistry());
    engine.LoadSceneNow(l.index);
    // Two far corners of the ground that lie on the mesh.
    fp::Vec3 p;
    for (float inset = 1; inset < 100; inset += 1)
      if (engine.navigation().NearestPoint({-100 + inset, 0, -100 + inset}, 1, &p)) {
        l.low = p;
        break;
      }
    for (float inset = 1; inset < 100; inset += 1)
      if (engine.navigation().NearestPoint({100 - inset, 0, 100 - inset}, 1, &p)) {
        l.high = p;
        break;
      }
    return l;
  }();
  return largest;
}

void BM_LoadLargestLevel(benchmark::State& state) {
  const LargestLevel& l = Largest();
  Engine engine(l.build, GameRegistry());
  for (auto _ : state) engine.LoadSceneNow(l.index);
  state.SetLabel(l.name);
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuildLargestLevel(benchmark::State& state) {
  const LargestLevel& l = Largest();
  Engine engine(l.build, GameRegistry());
  engine.LoadSceneNow(l.index);
  for (auto _ : state) {
    engine.navigation().Clear();
    engine.navigation().Update();
  }
  state.SetLabel(l.name + ", " + std::to_string(l.tiles) + " tiles, " +
                 std::to_string(engine.navigation().stats().polygons) + " polygons");
}
BENCHMARK(BM_NavMeshBuildLargestLevel)->Unit(benchmark::kMillisecond);

void BM_RayAcrossLargestLevel(benchmark::State& state) {
  const LargestLevel& l = Largest();
  Engine engine(l.build, GameRegistry());
  engine.LoadSceneNow(l.index);
  const Vec3 from = l.low + Vec3(0, 1, 0), along = glm::normalize(l.high - l.low);
  fp::RaycastHit hit;
  for (auto _ : state)
    benchmark::DoNotOptimize(fp::Physics::Raycast(from, along, glm::length(l.high - l.low), &hit));
}
BENCHMARK(BM_RayAcrossLargestLevel);

void BM_PathAcrossLargestLevel(benchmark::State& state) {
  const LargestLevel& l = Largest();
  Engine engine(l.build, GameRegistry());
  engine.LoadSceneNow(l.index);
  fp::Navigation::Path path;
  fp::Navigation::FindPath(l.low, l.high, &path);  // builds the mesh before timing
  for (auto _ : state) benchmark::DoNotOptimize(fp::Navigation::FindPath(l.low, l.high, &path));
  state.SetLabel(std::to_string(path.corners.size()) + " corners");
}
BENCHMARK(BM_PathAcrossLargestLevel);

// ---- 50 enemies in a walled arena ----

constexpr int kEnemies = 50;
constexpr int kFramesPerRun = 60;  // one second of hunting from the level's start

json Box(const std::string& id, Vec3 at, Vec3 size) {
  return {
      {"id", id},
      {"position", {at.x, at.y, at.z}},
      {"components", json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}})}};
}

/// A 60-unit floor with a ring of wall pieces around the player; the enemies stand in a
/// ring outside it and come round the walls (or, `hunting` false, stand and watch).
json Arena(bool hunting) {
  json objects = json::array();
  objects.push_back(Box("floor", {0, -0.5f, 0}, {60, 1, 60}));
  objects.push_back({{"id", "fade"}, {"components", json::array({{{"type", "Image"}}})}});
  objects.push_back(
      {{"id", "player"},
       {"tag", "Player"},
       {"position", {0, 1, 0}},
       {"components",
        json::array({{{"type", "Player"}, {"health", 1e9}},
                     {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}},
                     {{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}}})},
       {"children",
        json::array(
            {{{"id", "view"},
              {"position", {0, 0.7, 0}},
              {"components", json::array({{{"type", "Camera"}},
                                          {{"type", "PlayerCamera"}, {"player", "player"}}})}}})}});
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.785398f;
    objects.push_back(
        Box("wall" + std::to_string(i), {10 * std::sin(a), 1.5f, 10 * std::cos(a)}, {5, 3, 0.5f}));
  }
  for (int i = 0; i < kEnemies; ++i) {
    const float a = static_cast<float>(i) * 6.283185f / kEnemies;
    const float r = 20.0f + static_cast<float>(i % 3) * 3.0f;
    objects.push_back(
        {{"id", "enemy" + std::to_string(i)},
         {"tag", "Flesh"},
         {"position", {r * std::sin(a), 1, r * std::cos(a)}},
         {"components",
          json::array(
              {{{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}},
               {{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}},
               {{"type", "Enemy"}, {"huntOnStart", hunting}, {"sightRange", hunting ? 15 : 0}}})}});
  }
  return {{"name", "arena"}, {"objects", objects}};
}

void PlayArena(benchmark::State& state, bool hunting) {
  Engine engine(fp::engine::MakeBuild({Arena(hunting)}), GameRegistry());
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.LoadSceneNow(0);
    engine.Step(1.0f / 60.0f);  // the first frame starts everyone and builds the mesh
    state.ResumeTiming();
    for (int f = 0; f < kFramesPerRun; ++f) engine.Step(1.0f / 60.0f);
    frames += kFramesPerRun;
  }
  state.counters["per frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PathIntoTheArena(benchmark::State& state) {
  Engine engine(fp::engine::MakeBuild({Arena(false)}), GameRegistry());
  engine.LoadSceneNow(0);
  fp::Navigation::Path path;
  const Vec3 from(0, 1, 26), to(0, 1, 0);  // from outside the ring of walls to its middle
  fp::Navigation::FindPath(from, to, &path);
  for (auto _ : state) benchmark::DoNotOptimize(fp::Navigation::FindPath(from, to, &path));
  state.SetLabel(std::to_string(path.corners.size()) + " corners");
}
BENCHMARK(BM_PathIntoTheArena);

void BM_FrameWith50StandingEnemies(benchmark::State& state) { PlayArena(state, false); }
BENCHMARK(BM_FrameWith50StandingEnemies)->Unit(benchmark::kMillisecond);

void BM_FrameWith50HuntingEnemies(benchmark::State& state) { PlayArena(state, true); }
BENCHMARK(BM_FrameWith50HuntingEnemies)->Unit(benchmark::kMillisecond);

}  // namespace
