#pragma once
// Cameras. The main camera is the active camera marked `main` (the first one found).
#include "platform/component.h"

namespace fp {

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  static void Describe(Describer<Camera>& d);
  bool main = true;
  float fieldOfView = 60.0f;  ///< degrees, vertical
};

namespace Cameras {
/// The main camera's object, or an empty handle.
SceneObject Main();
}  // namespace Cameras

}  // namespace fp
