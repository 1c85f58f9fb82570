#pragma once
// On the player's view camera: shows the hand icon instead of the crosshair while a
// door, drawer or radio is within reach straight ahead, and toggles it on a press of
// "Use" (the press, not the hold: one press, one toggle).
#include "platform/platform.h"

namespace fp::interaction {

/// Scene units the view reaches for props; shorter than the look-to-collect pickups.
inline constexpr float kUseReach = 3.0f;

class InteractionScript : public Behaviour {
 public:
  static constexpr const char* kTypeName = "InteractionScript";
  static void Describe(Describer<InteractionScript>& d);

 private:
  bool looking = false;  ///< whether the view last rested on a prop; nothing reads it

 public:
  ObjectRef handIconObject;
  ObjectRef Crosshair;

  void OnFrame() override;
};

}  // namespace fp::interaction
