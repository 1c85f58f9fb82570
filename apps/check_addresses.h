#pragma once
// The outside addresses of a build: the consent dialog's terms and privacy links and
// the title's outside links come from build settings, and a scene that uses one
// needs it set to an address the game will open.
#include <vector>

#include "apps/check_command.h"
#include "engine/build.h"

namespace fp::app {

/// One fault per object that uses an address setting which is empty or would be
/// refused, scenes in build order, objects in file order.
std::vector<CheckFault> AddressFaults(const engine::Build& build);

}  // namespace fp::app
