#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace fp::app {

struct RunOptions {
  std::string build;
  std::string scene;  ///< empty: the script's scene, else the first of the build
  std::string script;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<double> frameTime;  ///< checked as the float frames are played with
  std::optional<unsigned long> seed;
  std::string dataDir;     ///< empty: the user's data directory
  bool freshData = false;  ///< start from an empty store (the old one is removed)
  bool trace = false;
  bool traceAll = false;
  std::string traceFormat = "text";
  bool dumpState = false;
  bool account = false;             ///< print a readable account instead of the trace
  bool quiet = false;               ///< no summary at the end
  std::string opener;               ///< program that opens addresses; empty: only trace them
  double* playedSeconds = nullptr;  ///< if given, set to the game time played (for measures)
};

/// Where stored settings live: `chosen`, else the user's data directory
/// ($XDG_DATA_HOME/fpmission or ~/.local/share/fpmission).
std::filesystem::path DataDirectory(const std::string& chosen);

/// Plays a build headless; returns the exit status: 0, 1 when an expectation failed,
/// 2 when nothing could be played (a bad file or option, the data folder in use), 3 when
/// changes to the stored settings could not be written.
int Run(const RunOptions& options);

}  // namespace fp::app
