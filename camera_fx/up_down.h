#pragma once
// A bobbing prop: moves its object one scene unit above and below its starting height
// on a sine of the game clock. All of them share that clock, so they bob in step and
// freeze in place while the game is paused.
#include "platform/platform.h"

namespace fp::camera_fx {

class UpDown : public Behaviour {
 public:
  static constexpr const char* kTypeName = "UpDown";
  static void Describe(Describer<UpDown>& d);

  int maxSpeed = 3;  ///< radians per second; set to 3 on start whatever the level holds

  void OnStart() override;
  void OnFrame() override { MoveVertical(); }

 private:
  Vec3 startPosition{0.0f};  ///< world position on start; only its height is used

  void MoveVertical();
};

}  // namespace fp::camera_fx
