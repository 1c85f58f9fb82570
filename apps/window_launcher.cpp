/*
 * Checks the first argument for a window command, then looks for the window program beside the
 * running executable and execs it, so StartWindow returns only on failure.
 */
#include "apps/window_launcher.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fp::app {

namespace fs = std::filesystem;

bool WantsWindow(int argc, char** argv) {
  return argc > 1 && (std::strcmp(argv[1], "play") == 0 || std::strcmp(argv[1], "shot") == 0);
}

int StartWindow(int argc, char** argv) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // The link gives the real executable even when started through PATH: /opt/bin/fpmission leads to
  // /opt/bin/fpmission-window. argv[0] serves only if it cannot be read.
  const fs::path window = (ec ? fs::path(argv[0]) : self).parent_path() / "fpmission-window";
  if (access(window.c_str(), X_OK) == 0) {
    std::vector<char*> args(argv, argv + argc);
    std::string path = window.string();
    args[0] = path.data();
    // execv finds the end of the arguments by this null.
    args.push_back(nullptr);
    execv(path.c_str(), args.data());
    std::cerr << "fpmission: cannot start " << path << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  std::cerr << "fpmission: " << argv[1]
            << " needs the window front end, which this build does not have.\n"
               "  Install libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libegl1-mesa-dev "
               "libgl1-mesa-dri fonts-dejavu-core\n"
               "  (bash scripts/setup.sh does), then build again.\n";
  return 2;
}

}  // namespace fp::app
