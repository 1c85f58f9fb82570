// fpmission-window: the game in a desktop window (`play`) and pictures of it (`shot`).
// The headless `fpmission play` and `fpmission shot` start this program.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include "apps/game_registry.h"
#include "apps/kit_steps.h"
#include "window/frame_sinks.h"
#include "window/session.h"

namespace {

// Reads a number, one character and a number, so "1280x720" gives 1280, 'x' and 720. Text with
// fewer than three parts, a separator other than a small x, or a side outside 16 to 8192 (both
// ends allowed) is refused. `w` is written only after every check has passed, so a refused size
// leaves the options as they were.
bool ParseSize(const std::string& text, fp::window::WindowOptions& w) {
  int width = 0, height = 0;
  char x = 0;
  if (std::sscanf(text.c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' || width < 16 ||
      height < 16 || width > 8192 || height > 8192)
    return false;
  w.width = width;
  w.height = height;
  return true;
}

/// The seed a played script asks for (the session seeds the game with it), else 1.
std::uint64_t ScriptSeed(const std::string& script) {
  if (script.empty()) return 1;
  std::ifstream in(script);
  // With exceptions turned off, a file that is missing or is not JSON gives a discarded value
  // instead of a throw. That value is no object, so the seed falls back to 1.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  // Only a whole number without a minus sign counts: 42 is taken, while -1, 1.5 and "42" all give
  // 1.
  return j.is_object() && j.contains("seed") && j["seed"].is_number_unsigned()
             ? j["seed"].get<std::uint64_t>()
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  fp::app::RegisterGame(fp::GlobalRegistry());
  fp::app::RegisterKitSteps();
  CLI::App app{"fpmission-window: plays the game in a desktop window"};
  // Exactly one subcommand must be given, which is why the code after the `play` branch can take
  // it for granted that `shot` was asked for.
  app.require_subcommand(1);

  // The options are bound to these variables by reference and filled during the parse; one that
  // isn't given leaves its variable's default in place.
  fp::window::SessionOptions play;
  std::string playSize;
  CLI::App* playCmd = app.add_subcommand("play", "Play a build in a window");
  playCmd->add_option("build", play.build, "Build manifest (build.json)")->required();
  playCmd->add_option("--scene", play.scene, "Scene to start in (default: the first)");
  playCmd->add_option("--data-dir", play.dataDir, "Where stored settings live");
  playCmd->add_flag("--fresh-data", play.freshData, "Start with no stored settings");
  playCmd->add_option("--size", playSize, "Window size WxH (default 1280x720)");
  playCmd->add_flag("--fullscreen", play.window.fullscreen, "Start fullscreen (F11 toggles)");
  playCmd->add_option("--fps", play.fps, "Frame cap (default 60)")->check(CLI::Range(1, 1000));
  playCmd->add_option("--script", play.script,
                      "Input script played through the window's events, at its frame time");
  playCmd->add_option("--frames", play.frames, "Stop after this many frames");
  playCmd->add_flag("--trace", play.trace, "Print every effect as it happens");
  playCmd->add_flag("--offscreen", play.window.offscreen, "No display: SDL's offscreen driver");
  std::string record;
  playCmd->add_option("--record", record,
                      "Write the play-through as an input script (JSON) when the window closes");
  bool mute = false;
  playCmd->add_flag("--mute", mute, "No sound (always so with --offscreen)");

  fp::window::SessionOptions shot;
  std::string shotSize;
  double at = 0;
  CLI::App* shotCmd =
      app.add_subcommand("shot", "Render one picture of a scripted run offscreen, as PNG");
  shotCmd->add_option("build", shot.build, "Build manifest (build.json)")->required();
  shotCmd->add_option("--scene", shot.scene, "Scene to start in (default: the script's)");
  shotCmd->add_option("--script", shot.script, "Input script (JSON)");
  shotCmd->add_option("--at", at, "Seconds of the run at which the picture is taken")
      ->required()
      ->check(CLI::NonNegativeNumber);
  shotCmd->add_option("--out", shot.shotOut, "PNG to write (with --expect: only on a mismatch)");
  shotCmd->add_option("--size", shotSize, "Picture size WxH (default 1280x720)");
  shotCmd->add_option("--frame-time", shot.frameTime, "Seconds per frame (default: the script's)")
      ->check(CLI::PositiveNumber);
  shotCmd->add_option("--data-dir", shot.dataDir, "Where stored settings live");
  shotCmd->add_flag("--fresh-data", shot.freshData, "Start with no stored settings");
  shotCmd->add_option("--expect", shot.expect, "Golden PNG the picture must match");
  shotCmd->add_option("--tolerance", shot.tolerance, "Channel difference counted as equal (0-255)")
      ->check(CLI::Range(0, 255));
  shotCmd->add_option("--tolerance-pixels", shot.tolerancePixels,
                      "Pixels allowed beyond the tolerance");

  // On a bad option, and also for --help, this macro prints the message and returns from main, so
  // nothing below runs with half-read options.
  CLI11_PARSE(app, argc, argv);
  if (*playCmd) {
    if (!playSize.empty() && !ParseSize(playSize, play.window)) {
      std::fprintf(stderr, "fpmission: --size is WIDTHxHEIGHT, e.g. 1280x720\n");
      return 2;
    }
    // Holds plain pointers and owns nothing: the sinks are locals of this same block, so they
    // outlive the session that uses them.
    std::vector<fp::window::FrameSink*> sinks;
#ifdef FP_HAVE_SOUND
    fp::window::SoundSink sound;
    if (!mute && !play.window.offscreen) sinks.push_back(&sound);
#endif
    // Stays empty without --record, since the recorder needs the script's seed when it is made.
    std::optional<fp::window::RecordingSink> recorder;
    if (!record.empty()) {
      recorder.emplace(ScriptSeed(play.script));
      sinks.push_back(&*recorder);
      // Real frame times to the millisecond, so the recording lists them in few runs.
      play.frameQuantum = 0.001f;
    }
    const int status = fp::window::RunSession(play, sinks);
    // The recording is written even when the session failed. A failed write turns a status of 0
    // into 2, but a session's own non-zero status is kept.
    if (recorder && !recorder->Write(record) && status == 0) return 2;
    return status;
  }
  if (!shotSize.empty() && !ParseSize(shotSize, shot.window)) {
    std::fprintf(stderr, "fpmission: --size is WIDTHxHEIGHT, e.g. 1280x720\n");
    return 2;
  }
  if (shot.shotOut.empty() && shot.expect.empty()) {
    std::fprintf(stderr, "fpmission: shot needs --out or --expect\n");
    return 2;
  }
  shot.shotAt = at;
  return fp::window::RunSession(shot);
}
