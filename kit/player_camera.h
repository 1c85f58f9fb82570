#pragma once
// The kit's camera component on the main camera: it names the player object.
#include "kit/player.h"
#include "platform/platform.h"

namespace fp::kit {

class PlayerCamera : public Component {
 public:
  static constexpr const char* kTypeName = "PlayerCamera";
  static void Describe(Describer<PlayerCamera>& d);
  ObjectRef player;  ///< the object carrying the Player component
};

/// The player component, found through the main camera's PlayerCamera. Throws
/// MissingReference (which stops the calling hook) when any link is missing.
Player& FindPlayer();
/// The same player, or null when a level has none (a menu scene).
Player* PlayerIfAny();

}  // namespace fp::kit
