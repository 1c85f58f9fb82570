#pragma once
// What `fpmission check` says about looks: interface elements that have no screen
// rectangle (warnings: they still show, at the default place), and clip tracks that
// name no object or nothing to tint (faults: the track does nothing in play).
#include <vector>

#include "apps/check_command.h"
#include "engine/build.h"

namespace fp::app {

/// One warning per text label, image, button or slider without a ScreenRect, scenes in
/// build order, objects in file order.
std::vector<CheckFault> LayoutWarnings(const engine::Build& build);

/// One fault per clip track whose path names no object below the animator's, or whose
/// colour or alpha has no Image (nor TextLabel with a ScreenRect) to write, in file order.
std::vector<CheckFault> TrackFaults(const engine::SceneFile& scene);

}  // namespace fp::app
