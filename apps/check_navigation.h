#pragma once
// The checker's look at where enemies walk: a scene with enemies is loaded (its objects
// made and woken, no frame played) and its navigation mesh built, so that an enemy
// placed off the mesh, or one with no walk to where the player starts, is reported
// before a player meets an enemy that never comes.
#include <memory>
#include <vector>

#include "apps/check_command.h"

namespace fp::app {

/// Faults of the enemies and enemy spawners of scene `index` of `build`.
std::vector<CheckFault> CheckNavigation(const std::shared_ptr<const engine::Build>& build,
                                        int index, const Registry& registry);

}  // namespace fp::app
