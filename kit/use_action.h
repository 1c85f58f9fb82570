#pragma once
// The player's "Use": pressing it while looking at something usable within reach
// asks that thing (and the objects it belongs to) to be picked up by the player.
#include "platform/platform.h"

namespace fp::kit {

/// The tag of what the player can pick up with "Use".
inline constexpr const char* kUsableTag = "Usable";

/// Sits on the camera that carries the PlayerCamera.
class UseAction : public Behaviour {
 public:
  static constexpr const char* kTypeName = "UseAction";
  static void Describe(Describer<UseAction>& d);

  float reach = 2.0f;  ///< how far the player can use things, scene units

  void OnFrame() override;
};

}  // namespace fp::kit
