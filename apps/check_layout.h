#pragma once
// Layout warnings of `fpmission check`: interface elements that have no screen
// rectangle. They still show, at the default place, so these are warnings, not faults.
#include <vector>

#include "apps/check_command.h"
#include "engine/build.h"

namespace fp::app {

/// One warning per text label, image, button or slider without a ScreenRect, scenes in
/// build order, objects in file order.
std::vector<CheckFault> LayoutWarnings(const engine::Build& build);

}  // namespace fp::app
