#pragma once
// Plays one scene and its script as a build of their own, in a fresh temporary
// directory, and keeps what the run printed.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "apps/run_options.h"

namespace fp::app::test {

struct Played {
  int status = -1;
  std::string out;  ///< what went to the standard output (the account)
  std::string err;  ///< faults, failed expectations
};

/// `settings` is the build's "settings" object as JSON text.
inline Played PlayOneScene(const std::string& scene, const std::string& script,
                           bool account = false, const std::string& settings = "{}") {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fp-one-scene-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "build.json")
      << R"({"scenes": ["scene.json"], "settings": )" << settings << "}";
  std::ofstream(dir / "scene.json") << scene;
  std::ofstream(dir / "script.json") << script;
  RunOptions o;
  o.build = (dir / "build.json").string();
  o.script = (dir / "script.json").string();
  o.dataDir = (dir / "data").string();
  o.freshData = true;
  o.quiet = true;
  o.account = account;
  std::stringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  Played played;
  played.status = Run(o);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  played.out = out.str();
  played.err = err.str();
  fs::remove_all(dir);
  return played;
}

}  // namespace fp::app::test
