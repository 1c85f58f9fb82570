#pragma once
// Keeps its object (usually a camera) over or under a target at a fixed height,
// following it horizontally. It runs after every frame, so it sees where the target
// ended up in that frame.
#include "platform/platform.h"

namespace fp::camera_fx {

class CameraFollow : public Behaviour {
 public:
  static constexpr const char* kTypeName = "CameraFollow";
  static void Describe(Describer<CameraFollow>& d);

  ObjectRef Target;  ///< the object to follow

  void OnAfterFrame() override;
};

}  // namespace fp::camera_fx
