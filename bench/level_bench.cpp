// A generated level of N scene objects in a realistic mix, measured whole: one frame,
// loading it, replacing it by another scene, destroying every object, the heap it
// holds per object and the heap allocations a steady frame makes.
//
// The mix, per 1,000 objects: 100 groups of ten; 700 static crates (box collider and
// mesh); 150 trigger volumes with a behaviour that takes their calls; 10 mission items
// tagged "Ammo"; 30 idle behaviours with a per-frame hook; 1 kinematic mover walking
// every physics step; the rest plain meshes. Every level also holds 3 counters that
// count the "Ammo" items every frame, a walking player on a character controller, and
// 5 behaviours waiting in a timed sequence.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/builtins.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "support/alloc_counter.h"

namespace {

using nlohmann::json;

class Volume : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchVolume";
  static void Describe(fp::Describer<Volume>&) {}
  void OnTriggerEnter(fp::Collider&) override { ++calls; }
  void OnTriggerStay(fp::Collider&) override { ++calls; }
  static inline long calls = 0;
};

class Idle : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchIdle";
  static void Describe(fp::Describer<Idle>&) {}
  void OnFrame() override { ++ticks; }
  long ticks = 0;
};

class Counter : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchCounter";
  static void Describe(fp::Describer<Counter>&) {}
  void OnFrame() override { left = fp::FindObjectsWithTag("Ammo").size(); }
  std::size_t left = 0;
};

class Mover : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchMover";
  static void Describe(fp::Describer<Mover>&) {}
  void OnPhysicsStep() override {
    fp::Vec3 p = object().Position();
    p.x = p.x > 200 ? 0 : p.x + 0.1f;
    object().SetPosition(p);
  }
};

class Walk : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchWalk";
  static void Describe(fp::Describer<Walk>&) {}
  void OnPhysicsStep() override {
    angle_ += 0.02f;
    if (fp::Ref<fp::CharacterController> cc = GetComponent<fp::CharacterController>())
      cc->Move(fp::Vec3(std::cos(angle_), 0, std::sin(angle_)) * 0.1f);
  }

 private:
  float angle_ = 0;
};

class Waiter : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "BenchWaiter";
  static void Describe(fp::Describer<Waiter>& d) { d.Sequence("Loop", &Waiter::Loop); }
  void OnStart() override { StartSequence(Loop()); }
  fp::Sequence Loop() {
    for (;;) {
      co_await fp::WaitSeconds(0.5f);
      ++rounds;
    }
  }
  long rounds = 0;
};

fp::Registry& LevelRegistry() {
  static fp::Registry r = [] {
    fp::Registry reg;
    fp::engine::RegisterBuiltins(reg);
    reg.Add<Volume>();
    reg.Add<Idle>();
    reg.Add<Counter>();
    reg.Add<Mover>();
    reg.Add<Walk>();
    reg.Add<Waiter>();
    return reg;
  }();
  return r;
}

json Mesh() { return {{"type", "MeshRenderer"}}; }

/// The components of the i-th object of the mix.
json ComponentsOf(long i) {
  const long k = i % 1000;
  if (k < 700) return json::array({{{"type", "BoxCollider"}}, Mesh()});
  if (k < 850)
    return json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1.5, 2, 1.5}}},
                        {{"type", "BenchVolume"}}});
  if (k < 880) return json::array({{{"type", "BenchIdle"}}, Mesh()});
  if (k == 880)
    return json::array({{{"type", "SphereCollider"}, {"radius", 0.3}},
                        {{"type", "RigidBody"}, {"isKinematic", true}},
                        {{"type", "BenchMover"}}});
  return json::array({Mesh()});
}

json Level(long n, const std::string& name) {
  json objects = json::array();
  const long groups = n / 10;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(groups))));
  long made = 0;
  for (long g = 0; g < groups; ++g) {
    json group{{"id", "g" + std::to_string(g)},
               {"position",
                {static_cast<float>(g % side) * 6.0f, 0, static_cast<float>(g / side) * 6.0f}}};
    json children = json::array();
    for (int c = 0; c < 9 && made < n; ++c, ++made) {
      json o{
          {"id", "o" + std::to_string(made)},
          {"position", {static_cast<float>(c % 3) * 2.0f, 0.5, static_cast<float>(c / 3) * 2.0f}},
          {"components", ComponentsOf(made)}};
      if (made % 100 == 50) o["tag"] = "Ammo";
      children.push_back(o);
    }
    group["children"] = children;
    objects.push_back(group);
    ++made;
  }
  for (int c = 0; c < 3; ++c)
    objects.push_back({{"id", "counter" + std::to_string(c)},
                       {"components", json::array({{{"type", "BenchCounter"}}})}});
  for (int w = 0; w < 5; ++w)
    objects.push_back({{"id", "waiter" + std::to_string(w)},
                       {"components", json::array({{{"type", "BenchWaiter"}}})}});
  objects.push_back(
      {{"id", "player"},
       {"tag", "Player"},
       {"position", {1, 1, 1}},
       {"components", json::array({{{"type", "CharacterController"}}, {{"type", "BenchWalk"}}})}});
  return json{{"name", name}, {"objects", objects}};
}

fp::engine::Build LevelBuild(long n) {
  return fp::engine::MakeBuild({Level(n, "level"), Level(n, "other")});
}

constexpr float kFrame = 1.0f / 60.0f;

/// One steady frame: per-frame hooks, three physics steps' worth every other frame
/// (60 frames a second over 50 steps a second), counters finding their tag.
void BM_LevelFrame(benchmark::State& state) {
  fp::engine::Engine engine(LevelBuild(state.range(0)), LevelRegistry());
  engine.LoadSceneNow(0);
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  const std::uint64_t before = fp::bench::Heap().allocations;
  for (auto _ : state) {
    engine.Step(kFrame);
    engine.trace().DropEvents();  // as a run does once it has told a frame's events
  }
  state.counters["allocs/frame"] = static_cast<double>(fp::bench::Heap().allocations - before) /
                                   static_cast<double>(state.iterations());
  state.counters["ns/object"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// Frames until a freshly loaded level has settled: the physics broadphase moves the
/// colliders that stand still into its tree of fixed things over its first steps.
constexpr int kSettleFrames = 4;

/// Loading the level into an empty engine, then its first frames until it has settled
/// (wakes, starts, and the physics world taking in every collider).
void BM_LevelLoad(benchmark::State& state) {
  const auto build = std::make_shared<const fp::engine::Build>(LevelBuild(state.range(0)));
  for (auto _ : state) {
    auto engine = std::make_unique<fp::engine::Engine>(build, LevelRegistry());
    engine->LoadSceneNow(0);
    for (int i = 0; i < kSettleFrames; ++i) engine->Step(kFrame);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// Replacing the loaded level by another of the same size at the end of a frame, and
/// the new one's frames until it has settled.
void BM_LevelReplace(benchmark::State& state) {
  fp::engine::Engine engine(LevelBuild(state.range(0)), LevelRegistry());
  engine.LoadSceneNow(0);
  for (int i = 0; i < kSettleFrames; ++i) engine.Step(kFrame);
  int next = 1;
  for (auto _ : state) {
    engine.RequestLoad(next);
    for (int i = 0; i < kSettleFrames; ++i) engine.Step(kFrame);
    next = 1 - next;
  }
}
BENCHMARK(BM_LevelReplace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// Destroying every object of the level in one frame (behaviours calling Destroy).
void BM_LevelDestroy(benchmark::State& state) {
  const auto build = std::make_shared<const fp::engine::Build>(LevelBuild(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<fp::engine::Engine>(build, LevelRegistry());
    engine->LoadSceneNow(0);
    for (int i = 0; i < kSettleFrames; ++i) engine->Step(kFrame);
    std::vector<fp::SceneObject> roots;
    for (fp::ObjectId id : engine->world().order())
      if (const auto* o = engine->world().Get(id); o && o->parent.generation == 0)
        roots.emplace_back(id);
    state.ResumeTiming();
    for (fp::SceneObject& o : roots) fp::Destroy(o);
    engine->Step(kFrame);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelDestroy)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

/// N objects named PREFIX0, PREFIX1, ..., each with a behaviour that waits in a timed
/// sequence.
json Waiters(const std::string& prefix, long n) {
  json list = json::array();
  for (long i = 0; i < n; ++i)
    list.push_back({{"id", prefix + std::to_string(i)},
                    {"components", json::array({{{"type", "BenchWaiter"}}})}});
  return list;
}

/// The build of one scene of `objects`.
std::shared_ptr<const fp::engine::Build> WaitingBuild(const json& objects) {
  return std::make_shared<const fp::engine::Build>(
      fp::engine::MakeBuild({json{{"name", "waiting"}, {"objects", objects}}}));
}

/// An engine that has loaded the build's scene and played its first frame.
std::unique_ptr<fp::engine::Engine> Started(const std::shared_ptr<const fp::engine::Build>& build) {
  auto engine = std::make_unique<fp::engine::Engine>(build, LevelRegistry());
  engine->LoadSceneNow(0);
  engine->Step(kFrame);
  return engine;
}

/// Destroying N objects in one frame while each waits in a timed sequence: every
/// destroyed behaviour's sequences stop with it.
void BM_LevelDestroyWaiting(benchmark::State& state) {
  const json objects = Waiters("w", state.range(0));
  const auto build = WaitingBuild(objects);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = Started(build);
    std::vector<fp::SceneObject> all(engine->world().order().begin(),
                                     engine->world().order().end());
    state.ResumeTiming();
    for (fp::SceneObject& o : all) fp::Destroy(o);
    engine->Step(kFrame);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelDestroyWaiting)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// Switching off a group of N objects at once while each waits in a timed sequence:
/// every behaviour switched off stops its sequences there and then. Another N objects
/// that stay on keep theirs running, so the switch has as many again to pass over.
void BM_LevelSwitchOffWaiting(benchmark::State& state) {
  const long n = state.range(0);
  json objects = Waiters("stays", n);
  objects.push_back({{"id", "group"}, {"children", Waiters("w", n)}});
  const auto build = WaitingBuild(objects);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = Started(build);
    fp::SceneObject group;
    for (fp::ObjectId id : engine->world().order())
      if (engine->world().Get(id)->children.size() == static_cast<std::size_t>(n))
        group = fp::SceneObject(id);
    state.ResumeTiming();
    group.SetActive(false);
    state.PauseTiming();
    if (engine->sequences().running() != static_cast<std::size_t>(n))
      state.SkipWithError("the switched-off group's sequences still run");
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelSwitchOffWaiting)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// Heap bytes the loaded level holds per scene object, physics included (the build's
/// own data excluded).
void BM_LevelMemory(benchmark::State& state) {
  const auto build = std::make_shared<const fp::engine::Build>(LevelBuild(state.range(0)));
  double perObject = 0;
  for (auto _ : state) {
    fp::engine::Engine engine(build, LevelRegistry());
    const std::int64_t before = fp::bench::MallocLiveBytes();
    engine.LoadSceneNow(0);
    engine.Step(kFrame);
    const std::int64_t after = fp::bench::MallocLiveBytes();
    perObject = static_cast<double>(after - before) / static_cast<double>(engine.world().size());
  }
  state.counters["bytes/object"] = perObject;
}
BENCHMARK(BM_LevelMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
