#pragma once
// The checker's look at whether a level can be played where it stands: the scene is
// loaded (objects made and woken, no frame played) and its colliders measured, so that
// a pickup, trigger or exit that no player can get to, a player who starts stuck in a
// wall, and a part of the interface drawn off the screen are reported before play.
//
// What the player reaches is named by the classes' descriptions: a behaviour with a
// trigger hook acts when the player walks into its object's trigger volume, and one
// that says `ReachesByView` takes or uses the tagged objects its view falls on.
#include <memory>
#include <vector>

#include "apps/check_command.h"

namespace fp::app {

/// Height of the space a standing player fills above the floor, scene units: a volume
/// must meet it to be walked into.
inline constexpr float kStandingSpace = 1.8f;

/// Faults of scene `index` of `build`: volumes and view-reached objects out of the
/// player's reach or inside solid geometry, a player starting inside a collider, and
/// interface elements off the reference screen.
std::vector<CheckFault> PlayableFaults(const std::shared_ptr<const engine::Build>& build, int index,
                                       const Registry& registry);

}  // namespace fp::app
