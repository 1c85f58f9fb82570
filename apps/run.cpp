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
  std::shared_ptr<const engine::Build> build;
  std::optional<engine::Script> script;
  try {
    build = std::make_shared<const engine::Build>(engine::ReadBuild(o.build));
    engine::CheckBuildLoads(build);
    if (!o.script.empty()) script = engine::Script::FromFile(o.script);
  } catch (const LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  }
  std::string start = o.scene;
  if (start.empty() && script) start = script->scene();
  if (start.empty()) start = build->scenes.front().name;
  if (build->IndexOf(start) < 0) {
    std::cerr << "fpmission: " << build->manifest.string() << ": no scene named '" << start
              << "'\n";
    return 2;
  }
  float dt;
  long maxFrames;
  try {
    dt = FrameTime(o, script);
    maxFrames = FramesToPlay(o, script, dt);
  } catch (const UsageError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  }

  // One run at a time on a data folder: two would write the same store under each other.
  const fs::path folder = DataDirectory(o.dataDir);
  engine::DataFolderLock lock = engine::DataFolderLock::Take(folder);
  if (lock.state() == engine::DataFolderLock::State::InUse) {
    std::cerr << "fpmission: " << lock.message() << "\n";
    return 2;
  }
  if (!lock.message().empty()) std::cerr << "fpmission: " << lock.message() << "\n";
  const fs::path store = folder / "settings.db";
  if (o.freshData) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix, ec);
  }

  engine::Trace::Format format =
      o.traceFormat == "json" ? engine::Trace::Format::Json : engine::Trace::Format::Text;
  std::ostream& out = std::cout;
  long frame = 0;
  double clock = 0;
  bool stopped = false;
  bool notStored = false;  // some changes of the stored settings could not be written
  const bool tracing = o.trace || o.traceAll;
  const bool telling = o.account && !tracing;
  Account account(out);
  std::vector<std::string> failures;
  nlohmann::json finalState;
  GlobalRegistry().ResetCounters();
  while (!stopped) {
    // One process run: a restart step ends it and starts the next from the first scene.
    Random::Seed(o.seed.value_or(script && script->seed() ? *script->seed() : 1));
    Engine engine(build);
    engine.TrustCheckedScenes();  // CheckBuildLoads built every scene above
    std::string warning;
    engine.UseSettingsStore(engine::SettingsStore::Open(store, &warning));
    if (!warning.empty()) std::cerr << "fpmission: " << warning << "\n";
    engine.services().opener = o.opener;
    engine.services().askBeforeDeletingAll = script && script->asksBeforeReset();
    engine.trace().SetTraceAll(o.traceAll);
    if (tracing) engine.trace().SetOutput(&out, format);
    if (script) script->WatchTrace(engine.trace());
    engine.LoadSceneNow(start);
    if (telling) account.Start(engine);
    bool restart = false;
    while (frame < maxFrames) {
      if (script) {
        script->BeforeFrame(engine, frame + 1, clock);
        if (script->stopRequested()) {
          stopped = true;
          break;
        }
        if (script->restartRequested()) {
          restart = true;
          break;
        }
      }
      ++frame;
      // Frame times a recording lists play as they were, unless --frame-time says.
      const float frameDt = o.frameTime || !script ? dt : script->FrameTimeOf(frame);
      engine.Step(frameDt);
      clock += frameDt;
      if (script) script->AfterFrame(engine, clock);
      if (telling) {
        account.Tell(engine);  // also what the script's own steps did before the frame
        account.EventsDropped();
      } else if (!tracing) {
        // From the last frame on, including what the script's own steps caused.
        for (const engine::TraceEvent& e : engine.trace().events())
          if (engine::IsFault(e.kind)) std::cerr << engine::Trace::FormatText(e) << "\n";
      }
      // Told events are forgotten, so memory stays flat however long the run; a killed
      // run's trace is whole up to its last frame.
      engine.trace().DropEvents();
      if (tracing) out.flush();
      if (engine.services().quitRequested) {
        stopped = true;
        break;
      }
    }
    if (!restart) stopped = true;
    std::string error;
    if (!engine.settings().Commit(&error)) {
      std::cerr << "fpmission: stored settings not written: " << error
                << "; the changes of this run are lost\n";
      notStored = true;
    }
    if (o.dumpState) finalState = DumpState(engine);
    if (telling && !restart) account.End(engine);
    if (!o.quiet)
      std::cerr << fmt::format("fpmission: {} frames, {:.2f} s played; last scene '{}'\n", frame,
                               clock, engine.activeSceneName());
    // Each fault was printed once per scene load; how often play met it is told here.
    for (const auto& fault : engine.faultCounts())
      std::cerr << fmt::format("fpmission: met {} {}: {}\n", fault.count,
                               fault.count == 1 ? "time" : "times", fault.report);
    if (restart) GlobalRegistry().ResetCounters();
  }
  if (o.dumpState) out << finalState.dump(2) << "\n";
  if (o.playedSeconds) *o.playedSeconds = clock;
  int status = 0;
  if (script) {
    for (const std::string& f : script->failures()) std::cerr << "FAILED " << f << "\n";
    if (!script->failures().empty()) status = 1;
  }
  // Lost progress outweighs a failed expectation: the player's data is at stake.
  return notStored ? 3 : status;
}

}  // namespace fp::app
