#pragma once
// Sound warnings of `fpmission check`: clips that scenes and templates name but the
// build has no file for. The game plays on without them, silent, so these are
// warnings, not faults.
#include <vector>

#include "apps/check_command.h"
#include "engine/build.h"
#include "platform/describe.h"

namespace fp::app {

/// One warning per audio-clip field whose clip has no file sounds/NAME.ogg, scenes in
/// build order, objects in file order, then the templates.
std::vector<CheckFault> SoundWarnings(const engine::Build& build, const Registry& registry);

}  // namespace fp::app
