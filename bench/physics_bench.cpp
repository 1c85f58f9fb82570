// The physics world's costs in a level of N colliders: one physics step while bodies
// walk through trigger volumes, and one ray cast, in a still level and right after
// objects moved (the ray then carries the scene into the physics world first).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/builtins.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/platform.h"

namespace {

using nlohmann::json;

/// Counts the trigger calls of its volume.
class CallCounter : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchCallCounter";
  static void Describe(fp::Describer<CallCounter>&) {}
  void OnTriggerEnter(fp::Collider&) override { ++calls; }
  void OnTriggerStay(fp::Collider&) override { ++calls; }
  void OnTriggerLeave(fp::Collider&) override { ++calls; }
  static inline long calls = 0;
};

fp::Registry& PhysicsRegistry() {
  static fp::Registry r = [] {
    fp::Registry reg;
    fp::engine::RegisterBuiltins(reg);
    reg.Add<CallCounter>();
    return reg;
  }();
  return r;
}

constexpr int kRayWalkers = 10;
constexpr float kSpacing = 2.0f;  ///< between colliders of the grid, scene units

int Side(long colliders) {
  return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(colliders))));
}

/// A square grid of `colliders`: three in four are crates (unit boxes), one in four a
/// trigger volume 1.5 wide with a behaviour that takes its calls; and `walkers`
/// kinematic balls, each walking along a row of the grid.
json Level(long colliders, int walkers) {
  const int side = Side(colliders);
  json objects = json::array();
  for (long i = 0; i < colliders; ++i) {
    const float x = static_cast<float>(i % side) * kSpacing;
    const float z = static_cast<float>(i / side) * kSpacing;
    json o{{"id", "c" + std::to_string(i)}, {"position", {x, 0, z}}};
    if (i % 4 == 0)
      o["components"] =
          json::array({{{"type", "BoxCollider"}, {"size", {1.5, 1.5, 1.5}}, {"isTrigger", true}},
                       {{"type", "BenchCallCounter"}}});
    else
      o["components"] = json::array({{{"type", "BoxCollider"}}});
    objects.push_back(o);
  }
  // Rows taken in turn, walkers of one row 8 units apart.
  for (int w = 0; w < walkers; ++w)
    objects.push_back(
        {{"id", "walker" + std::to_string(w)},
         {"position",
          {static_cast<float>(w / side) * 8.0f, 0, static_cast<float>(w % side) * kSpacing}},
         {"components", json::array({{{"type", "SphereCollider"}, {"radius", 0.3}},
                                     {{"type", "RigidBody"}, {"isKinematic", true}}})}});
  return json{{"name", "bench"}, {"objects", objects}};
}

struct BenchLevel {
  BenchLevel(long colliders, int walkerCount)
      : engine(fp::engine::MakeBuild({Level(colliders, walkerCount)}), PhysicsRegistry()),
        side(Side(colliders)) {
    engine.LoadSceneNow(0);
    engine.Step(0.02f);  // wakes and starts everything, makes the Bullet objects
    for (int w = 0; w < walkerCount; ++w)
      walkers.push_back(
          fp::SceneObject(engine.sceneIndex().byName.at("walker" + std::to_string(w))));
  }
  /// Each walker takes a step of 0.1 units along its row, back to the start at the end.
  void Walk() {
    const float end = static_cast<float>(side) * kSpacing;
    for (fp::SceneObject& w : walkers) {
      fp::Vec3 p = w.Position();
      p.x = p.x + 0.1f > end ? 0 : p.x + 0.1f;
      w.SetPosition(p);
    }
  }
  fp::engine::Engine engine;
  int side;
  std::vector<fp::SceneObject> walkers;
};

/// One physics step of a level of N colliders (first argument) while W balls (second
/// argument) walk through it: the carrying in of every collider, the simulation, and
/// the trigger pass, whose work grows with the walkers.
void BM_PhysicsStep(benchmark::State& state) {
  BenchLevel level(state.range(0), static_cast<int>(state.range(1)));
  CallCounter::calls = 0;
  for (auto _ : state) {
    level.Walk();
    level.engine.physics().Step(0.02f);
  }
  state.counters["calls/step"] =
      static_cast<double>(CallCounter::calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)
    ->ArgsProduct({{1000, 10000}, {0, 10, 100}})
    ->ArgNames({"colliders", "walkers"})
    ->Unit(benchmark::kMicrosecond);

struct Ray {
  fp::Vec3 origin, direction;
};

/// Rays 5 units long from points of the level along level directions, as view rays.
std::vector<Ray> Rays(const BenchLevel& level) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> where(0, static_cast<float>(level.side) * kSpacing);
  std::uniform_real_distribution<float> turn(0, 6.2831853f);
  std::vector<Ray> rays;
  for (int i = 0; i < 1024; ++i) {
    const float a = turn(random);
    rays.push_back(
        {fp::Vec3(where(random), 0.2f, where(random)), fp::Vec3(std::cos(a), 0, std::sin(a))});
  }
  return rays;
}

/// Rays cast one after another, with the level as it was (`walk` false) or with the
/// walkers moved before each ray, so that each ray first carries the scene in.
void CastRays(benchmark::State& state, bool walk) {
  BenchLevel level(state.range(0), kRayWalkers);
  const std::vector<Ray> rays = Rays(level);
  long hits = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    if (walk) level.Walk();
    const Ray& r = rays[next++ % rays.size()];
    fp::RaycastHit hit;
    hits += level.engine.physics().Raycast(r.origin, r.direction, 5.0f, &hit) ? 1 : 0;
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Raycast(benchmark::State& state) { CastRays(state, false); }
BENCHMARK(BM_Raycast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RaycastAfterObjectsMoved(benchmark::State& state) { CastRays(state, true); }
BENCHMARK(BM_RaycastAfterObjectsMoved)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
