#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "apps/account.h"
#include "apps/run_options.h"
#include "apps/state_dump.h"
#include "engine/data_lock.h"
#include "engine/engine.h"
#include "engine/script.h"
#include "platform/random.h"

namespace fp::app {

namespace fs = std::filesystem;
using engine::Engine;
using engine::LoadError;

namespace {

/// A usage fault: told in one line naming the option, exit status 2.
struct UsageError {
  std::string message;
};

/// The frame time, checked as the float frames are played with.
float FrameTime(const RunOptions& o, const std::optional<engine::Script>& script) {
  if (!o.frameTime) return script ? script->frameTime() : 1.0f / 60.0f;
  const auto dt = static_cast<float>(*o.frameTime);
  if (!(dt > 0) || !std::isfinite(dt))
    throw UsageError{
        fmt::format("--frame-time {}: must be a positive number of seconds", *o.frameTime)};
  return dt;
}

/// How many frames to play. Worked out in doubles and checked before it becomes an
/// integer, so no length converts out of range.
long FramesToPlay(const RunOptions& o, const std::optional<engine::Script>& script, float dt) {
  const long limit = engine::kMaxFrames;
  if (o.frames) {
    if (*o.frames < 0 || *o.frames > limit)
      throw UsageError{fmt::format("--frames {}: must be from 0 to {}", *o.frames, limit)};
    return static_cast<long>(*o.frames);
  }
  double frames;
  std::string asked;
  if (o.seconds) {
    if (!(*o.seconds > 0) || !std::isfinite(*o.seconds))
      throw UsageError{fmt::format("--seconds {}: must be a positive number", *o.seconds)};
    frames = std::ceil(*o.seconds / dt - 1e-9);
    asked = fmt::format("--seconds {}", *o.seconds);
  } else if (script) {
    // A recorded play-through plays all the frames it lists, and any steps added after.
    frames = std::max(double(script->listedFrames()), std::ceil(script->lastStepTime(dt) / dt) + 2);
    asked = fmt::format("{}: the last step, at {} s,", o.script, script->lastStepTime(dt));
  } else {
    frames = std::ceil(10.0 / dt);
    asked = "10 s";
  }
  if (!(frames <= limit))
    throw UsageError{
        fmt::format("{} is more than {} frames of {} s; give --frames or a longer "
                    "--frame-time",
                    asked, limit, dt)};
  return static_cast<long>(frames);
}

/// What a run plays: read, checked and worked out before anything plays.
struct Plan {
  std::shared_ptr<const engine::Build> build;
  std::optional<engine::Script> script;
  std::string start;  ///< the scene played first
  float dt = 0;
  long maxFrames = 0;
};

/// Reads the build and the script, and works out where to start and how long to play.
/// Throws LoadError for a bad file, UsageError for a bad option.
Plan MakePlan(const RunOptions& o) {
  Plan plan;
  plan.build = std::make_shared<const engine::Build>(engine::ReadBuild(o.build));
  engine::CheckBuildLoads(plan.build);
  if (!o.script.empty()) plan.script = engine::Script::FromFile(o.script);
  plan.start = o.scene;
  if (plan.start.empty() && plan.script) plan.start = plan.script->scene();
  if (plan.start.empty()) plan.start = plan.build->scenes.front().name;
  if (plan.build->IndexOf(plan.start) < 0)
    throw LoadError{plan.build->manifest.string() + ": no scene named '" + plan.start + "'"};
  plan.dt = FrameTime(o, plan.script);
  plan.maxFrames = FramesToPlay(o, plan.script, plan.dt);
  return plan;
}

/// Takes the data folder for this run and empties its store for a fresh run; `store`
/// is set to the store's file. Throws UsageError when another run holds the folder.
engine::DataFolderLock TakeDataFolder(const RunOptions& o, fs::path& store) {
  // One run at a time on a data folder: two would write the same store under each other.
  const fs::path folder = DataDirectory(o.dataDir);
  engine::DataFolderLock lock = engine::DataFolderLock::Take(folder);
  if (lock.state() == engine::DataFolderLock::State::InUse) throw UsageError{lock.message()};
  if (!lock.message().empty()) std::cerr << "fpmission: " << lock.message() << "\n";
  store = folder / "settings.db";
  if (o.freshData) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix, ec);
  }
  return lock;
}

/// Plays a plan: process runs one after another, as long as restart steps ask, on the
/// same stored settings and one clock of frames.
class Playthrough {
 public:
  Playthrough(const RunOptions& o, Plan& plan, fs::path store)
      : o_(o), plan_(plan), store_(std::move(store)), account_(std::cout) {}

  /// Plays to the end and returns the exit status.
  int PlayAll() {
    GlobalRegistry().ResetCounters();
    while (PlayProcessRun()) {
    }
    if (o_.dumpState) std::cout << finalState_.dump(2) << "\n";
    if (o_.playedSeconds) *o_.playedSeconds = clock_;
    int status = 0;
    if (plan_.script) {
      for (const std::string& f : plan_.script->failures()) std::cerr << "FAILED " << f << "\n";
      if (!plan_.script->failures().empty()) status = 1;
    }
    // Lost progress outweighs a failed expectation: the player's data is at stake.
    return notStored_ ? 3 : status;
  }

 private:
  enum class FrameEnd { Next, Stop, Restart };

  bool tracing() const { return o_.trace || o_.traceAll; }
  bool telling() const { return o_.account && !tracing(); }
  engine::Script* script() { return plan_.script ? &*plan_.script : nullptr; }

  /// One process run, from the first scene; true when a restart step asks for another.
  bool PlayProcessRun() {
    Random::Seed(o_.seed.value_or(script() && script()->seed() ? *script()->seed() : 1));
    Engine engine(plan_.build);
    SetUp(engine);
    bool restart = false;
    while (frame_ < plan_.maxFrames) {
      const FrameEnd end = PlayFrame(engine);
      if (end == FrameEnd::Next) continue;
      restart = end == FrameEnd::Restart;
      break;
    }
    EndProcessRun(engine, restart);
    return restart;
  }

  void SetUp(Engine& engine) {
    engine.TrustCheckedScenes();  // MakePlan built every scene with CheckBuildLoads
    std::string warning;
    engine.UseSettingsStore(engine::SettingsStore::Open(store_, &warning));
    if (!warning.empty()) std::cerr << "fpmission: " << warning << "\n";
    engine.services().opener = o_.opener;
    engine.services().askBeforeDeletingAll = script() && script()->asksBeforeReset();
    engine.trace().SetTraceAll(o_.traceAll);
    if (tracing())
      engine.trace().SetOutput(&std::cout, o_.traceFormat == "json" ? engine::Trace::Format::Json
                                                                    : engine::Trace::Format::Text);
    if (script()) script()->WatchTrace(engine.trace());
    engine.LoadSceneNow(plan_.start);
    if (telling()) account_.Start(engine);
  }

  FrameEnd PlayFrame(Engine& engine) {
    engine::Script* s = script();
    if (s) {
      s->BeforeFrame(engine, frame_ + 1, clock_);
      if (s->stopRequested()) return FrameEnd::Stop;
      if (s->restartRequested()) return FrameEnd::Restart;
    }
    ++frame_;
    // Frame times a recording lists play as they were, unless --frame-time says.
    const float frameDt = o_.frameTime || !s ? plan_.dt : s->FrameTimeOf(frame_);
    engine.Step(frameDt);
    clock_ += frameDt;
    if (s) s->AfterFrame(engine, clock_);
    TellFrame(engine);
    // Told events are forgotten, so memory stays flat however long the run; a killed
    // run's trace is whole up to its last frame.
    engine.trace().DropEvents();
    if (tracing()) std::cout.flush();
    return engine.services().quitRequested ? FrameEnd::Stop : FrameEnd::Next;
  }

  /// What the frame did, for the account or (untraced) its faults; the trace itself
  /// printed its events as they came.
  void TellFrame(Engine& engine) {
    if (telling()) {
      account_.Tell(engine);  // also what the script's own steps did before the frame
      account_.EventsDropped();
    } else if (!tracing()) {
      // From the last frame on, including what the script's own steps caused.
      for (const engine::TraceEvent& e : engine.trace().events())
        if (engine::IsFault(e.kind)) std::cerr << engine::Trace::FormatText(e) << "\n";
    }
  }

  /// Stores what the process run changed and tells how it ended.
  void EndProcessRun(Engine& engine, bool restart) {
    std::string error;
    if (!engine.settings().Commit(&error)) {
      std::cerr << "fpmission: stored settings not written: " << error
                << "; the changes of this run are lost\n";
      notStored_ = true;
    }
    if (o_.dumpState) finalState_ = DumpState(engine);
    if (telling() && !restart) account_.End(engine);
    if (!o_.quiet)
      std::cerr << fmt::format("fpmission: {} frames, {:.2f} s played; last scene '{}'\n", frame_,
                               clock_, engine.activeSceneName());
    // Each fault was printed once per scene load; how often play met it is told here.
    for (const auto& fault : engine.faultCounts())
      std::cerr << fmt::format("fpmission: met {} {}: {}\n", fault.count,
                               fault.count == 1 ? "time" : "times", fault.report);
    if (restart) GlobalRegistry().ResetCounters();
  }

  const RunOptions& o_;
  Plan& plan_;
  const fs::path store_;
  Account account_;
  long frame_ = 0;
  double clock_ = 0;
  bool notStored_ = false;  ///< some changes of the stored settings could not be written
  nlohmann::json finalState_;
};

}  // namespace

fs::path DataDirectory(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "fpmission";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "fpmission";
  return fs::current_path() / ".fpmission";
}

int Run(const RunOptions& o) {
  Plan plan;
  fs::path store;
  std::optional<engine::DataFolderLock> lock;
  try {
    plan = MakePlan(o);
    lock.emplace(TakeDataFolder(o, store));
  } catch (const LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  } catch (const UsageError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  }
  return Playthrough(o, plan, store).PlayAll();
}

}  // namespace fp::app
