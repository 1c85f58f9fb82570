/*
 * Entry point of the command line: it chooses between the window front end and the headless
 * commands, then parses the arguments and hands the filled options to the chosen command. The
 * window test comes first, so this parser does not see the arguments of a run that opens a window.
 * Registration comes before any command, since the component listing reads the global registry.
 * The exit status is the command's own, or 2 for a usage fault.
 */
#include "apps/cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "apps/check_command.h"
#include "apps/components_listing.h"
#include "apps/game_registry.h"
#include "apps/kit_steps.h"
#include "apps/map_command.h"
#include "apps/run_options.h"
#include "apps/window_launcher.h"

namespace fp::app {

int Main(int argc, char** argv) {
  if (WantsWindow(argc, argv)) return StartWindow(argc, argv);
  RegisterGame(GlobalRegistry());
  RegisterKitSteps();
  CLI::App app{"fpmission: plays the game's scene builds headless"};
  // Exactly one subcommand is required, so a call without one ends as a usage fault.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("fpmission ") + FP_VERSION);

  // The parser keeps references to the option structs and writes into them during parse, so they
  // must live in this function until then. Values not given on the command line keep the defaults
  // of the struct.
  RunOptions run;
  CLI::App* runCmd =
      app.add_subcommand("run", "Play a build from an input script and print what happens");
  runCmd->add_option("build", run.build, "Build manifest (build.json)")->required();
  runCmd->add_option("--scene", run.scene,
                     "Scene to start in (default: the script's, else the first)");
  runCmd->add_option("--script", run.script, "Input script (JSON)");
  runCmd->add_option("--frames", run.frames, "Frames to play");
  runCmd->add_option("--seconds", run.seconds, "Real seconds to play");
  runCmd->add_option("--frame-time", run.frameTime, "Real seconds per frame (default 1/60)");
  // The generator takes 32 bits; a larger or negative number would wrap to another seed.
  runCmd->add_option("--seed", run.seed, "Seed of the shared random generator (0 to 4294967295)")
      ->check(CLI::Range(0ul, 4294967295ul));
  runCmd->add_option("--data-dir", run.dataDir, "Where stored settings live");
  runCmd->add_flag("--fresh-data", run.freshData, "Start with no stored settings");
  runCmd->add_flag("--trace", run.trace, "Print every effect as it happens");
  runCmd->add_flag("--trace-all", run.traceAll, "Also print writes that change nothing");
  runCmd->add_option("--trace-format", run.traceFormat, "text or json")
      ->check(CLI::IsMember({"text", "json"}));
  runCmd->add_flag("--dump-state", run.dumpState,
                   "Print every object and setting as JSON at the end");
  runCmd->add_flag("--quiet", run.quiet, "No summary line");
  runCmd->add_flag("--account", run.account,
                   "Print a readable account: scenes, objectives, texts, progress stored");
  runCmd->add_option("--opener", run.opener, "Program that opens http(s) addresses");

  bool json = false;
  CLI::App* comps =
      app.add_subcommand("components", "List every component with its fields and operations");
  comps->add_flag("--json", json, "As JSON");

  MapOptions map;
  CLI::App* mapCmd =
      app.add_subcommand("map", "Draw a scene seen from above as SVG, without playing it");
  mapCmd->add_option("build", map.build, "Build manifest (build.json)")->required();
  mapCmd->add_option("--scene", map.scene, "Scene to draw (default: the first)");
  mapCmd->add_option("--out", map.out, "SVG file to write (default: SCENE.svg)");
  // Zero is accepted and draws the scene without any edit-mode frame; a negative count is refused
  // while parsing.
  mapCmd->add_option("--frames", map.frames, "Edit-mode frames before drawing (default 1)")
      ->check(CLI::NonNegativeNumber);

  CheckOptions check;
  CLI::App* checkCmd = app.add_subcommand(
      "check", "Report faults of level data in every scene of a build, without playing it");
  checkCmd->add_option("build", check.build, "Build manifest (build.json)")->required();

  // Listed for --help; they run in the window front end (see WantsWindow above).
  app.add_subcommand("play", "Play a build in a desktop window (fpmission play BUILD --help)")
      ->allow_extras();
  app.add_subcommand("shot", "Render a picture of a scripted run offscreen, as PNG")
      ->allow_extras();

  try {
    // Help, the version and faults all leave by exception, so nothing below runs for them. A seed
    // of -1, for instance, fails its range check here and ends with status 2.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and the version are asked for (status 0); any other parse fault is a usage
    // fault, told by the parser in one line, with the documented status 2.
    const int told = app.exit(e);
    return told == 0 ? 0 : 2;
  }
  // A subcommand converts to true once it has been parsed, and as only one is allowed, the order
  // of these tests does not matter.
  if (*runCmd) return Run(run);
  if (*mapCmd) return Map(map);
  if (*checkCmd) return Check(check);
  if (*comps) {
    if (json)
      std::cout << ComponentsJson(GlobalRegistry()).dump(2) << "\n";
    else
      std::cout << ComponentsText(GlobalRegistry());
    return 0;
  }
  // Only `play` or `shot` can get here, as they are parsed but have no handler in this function.
  return 0;
}

}  // namespace fp::app
