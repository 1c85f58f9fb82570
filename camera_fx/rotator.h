#pragma once
// A spinning prop: turns its object by fixed angles every frame. The step is not
// scaled by frame time, so it keeps spinning while the game is paused and spins
// faster at higher frame rates.
#include "platform/platform.h"

namespace fp::camera_fx {

/// About which axes a Rotator turns.
enum class AxisSpace : int { World = 0, Own = 1 };

class Rotator : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Rotator";
  static void Describe(Describer<Rotator>& d);

  // Degrees per frame about each axis before the multiplier, authored within [-1, 1].
  float xForceDirection = 0;
  float yForceDirection = 0;
  float zForceDirection = 0;
  float speedMultiplier = 1.0f;  ///< scales all three
  bool worldPivote = false;      ///< turn about the world axes instead of the object's own

  void OnStart() override;
  void OnFrame() override;

 private:
  AxisSpace spacePivot = AxisSpace::Own;  ///< settled on start from worldPivote
};

}  // namespace fp::camera_fx
