#pragma once
// F5 in the window: the current scene read again from its file and started over, for
// a level designer editing the level while playing.
#include <string>

#include "engine/engine.h"

namespace fp::window {

struct ReloadOutcome {
  bool reloaded = false;
  std::string message;  ///< for the designer: what was reloaded, or why not
};

/// Reads the build manifest `manifest` again and starts the current scene over from
/// its file. A file that does not load, or a scene that is gone from the manifest,
/// leaves the scene playing as it was; the message names the file and the place.
ReloadOutcome ReloadScene(engine::Engine& engine, const std::string& manifest);

}  // namespace fp::window
