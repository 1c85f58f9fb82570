#pragma once
// Cameras. The main camera is the active camera marked `main` (the first one found).
#include "platform/component.h"

namespace fp {

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  static void Describe(Describer<Camera>& d);
  bool main = true;
  float fieldOfView = 60.0f;    ///< degrees, vertical
  float nearClipPlane = 0.1f;   ///< scene units in front of the camera
  float farClipPlane = 500.0f;  ///< scene units; nothing further is drawn
};

namespace Cameras {
/// The main camera's object, or an empty handle.
SceneObject Main();
}  // namespace Cameras

}  // namespace fp
