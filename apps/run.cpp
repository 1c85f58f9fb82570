#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "apps/account.h"
#include "apps/run_options.h"
#include "apps/state_dump.h"
#include "engine/engine.h"
#include "engine/script.h"
#include "platform/random.h"

namespace fp::app {

namespace fs = std::filesystem;
using engine::Engine;
using engine::LoadError;

namespace {

/// Every scene of the build is instantiated once, unplayed, so a bad file stops the
/// run before its first frame.
void CheckScenes(const engine::Build& build) {
  for (std::size_t i = 0; i < build.scenes.size(); ++i) {
    Engine scratch(build);
    scratch.SetEditMode(true);
    scratch.LoadSceneNow(static_cast<int>(i));
  }
}

bool Noteworthy(const engine::TraceEvent& e) {
  return e.kind == "error" || e.kind == "missing" || e.kind == "expect-failed" ||
         e.kind == "script-error";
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
  engine::Build build;
  std::optional<engine::Script> script;
  try {
    build = engine::ReadBuild(o.build);
    CheckScenes(build);
    if (!o.script.empty()) script = engine::Script::FromFile(o.script);
  } catch (const LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  } catch (const nlohmann::json::exception& e) {
    // Every reader names its file and place; this is the last guard for a shape it missed.
    std::cerr << "fpmission: " << o.build << ": a value has the wrong shape (" << e.what() << ")\n";
    return 2;
  }
  std::string start = o.scene;
  if (start.empty() && script) start = script->scene();
  if (start.empty()) start = build.scenes.front().name;
  if (build.IndexOf(start) < 0) {
    std::cerr << "fpmission: " << o.build << ": no scene named '" << start << "'\n";
    return 2;
  }
  const float dt = o.frameTime.value_or(script ? script->frameTime() : 1.0f / 60.0f);
  if (!(dt > 0)) {
    std::cerr << "fpmission: --frame-time must be positive\n";
    return 2;
  }
  long maxFrames;
  if (o.frames)
    maxFrames = *o.frames;
  else if (o.seconds)
    maxFrames = static_cast<long>(std::ceil(*o.seconds / dt - 1e-9));
  else if (script)
    maxFrames = static_cast<long>(std::ceil(script->lastStepTime(dt) / dt)) + 2;
  else
    maxFrames = static_cast<long>(std::ceil(10.0 / dt));

  const fs::path store = DataDirectory(o.dataDir) / "settings.db";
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
  const bool telling = o.account && !o.trace && !o.traceAll;
  Account account(out);
  std::vector<std::string> failures;
  nlohmann::json finalState;
  GlobalRegistry().ResetCounters();
  while (!stopped) {
    // One process run: a restart step ends it and starts the next from the first scene.
    Random::Seed(o.seed.value_or(1));
    Engine engine(build);
    std::string warning;
    engine.UseSettingsStore(engine::SettingsStore::Open(store, &warning));
    if (!warning.empty()) std::cerr << "fpmission: " << warning << "\n";
    engine.services().opener = o.opener;
    engine.trace().SetTraceAll(o.traceAll);
    if (o.trace || o.traceAll) {
      engine.trace().SetOutput(&out, format);
    }
    engine.LoadSceneNow(start);
    if (telling) account.Start(engine);
    bool restart = false;
    std::size_t reported = 0;  // trace events already looked at for faults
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
      engine.Step(dt);
      clock += dt;
      if (script) script->AfterFrame(engine, clock);
      if (telling) {
        account.Tell(engine);  // also what the script's own steps did before the frame
      } else if (!o.trace && !o.traceAll) {
        // From the last frame on, including what the script's own steps caused.
        const auto& ev = engine.trace().events();
        for (; reported < ev.size(); ++reported)
          if (Noteworthy(ev[reported]))
            std::cerr << engine::Trace::FormatText(ev[reported]) << "\n";
      }
      if (engine.services().quitRequested) {
        stopped = true;
        break;
      }
    }
    if (!restart) stopped = true;
    std::string error;
    engine.settings().Commit(&error);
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
  if (script) {
    for (const std::string& f : script->failures()) std::cerr << "FAILED " << f << "\n";
    if (!script->failures().empty()) return 1;
  }
  return 0;
}

}  // namespace fp::app
