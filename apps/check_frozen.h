#pragma once
// Ways out of a frozen screen: the level-complete and mission-failed screens hold the
// time scale (and some the listener volume) at 0, and several of their buttons load
// a scene without waking either again. The next scene must do it: a title menu or a
// pause menu wakes both. A scene reached that way without one stays frozen and
// silent, and so does every scene its own buttons lead to.
#include <vector>

#include "apps/check_command.h"
#include "engine/build.h"
#include "platform/describe.h"

namespace fp::app {

/// One fault per scene that is reached frozen and cannot wake time and sound again,
/// at the first button found that leads there.
std::vector<CheckFault> FrozenWaysOut(const engine::Build& build, const Registry& registry);

}  // namespace fp::app
