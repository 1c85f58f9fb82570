#include "camera_fx/smooth_mouse.h"

#include <cmath>

namespace fp::camera_fx {

namespace {
// Positive yaw turns the view right, positive pitch tilts it up (left-handed, y up).
Quat Yaw(float degrees) { return AngleAxis(degrees, kUp); }
Quat Pitch(float degrees) { return AngleAxis(degrees, Vec3(-1.0f, 0.0f, 0.0f)); }
}  // namespace

void SmoothMouse::Describe(Describer<SmoothMouse>& d) {
  d.Enum("axes", &SmoothMouse::axes,
         {{"MouseXAndY", RotationAxes::MouseXAndY},
          {"MouseX", RotationAxes::MouseX},
          {"MouseY", RotationAxes::MouseY}})
      .Field("sensitivityX", &SmoothMouse::sensitivityX)
      .Field("sensitivityY", &SmoothMouse::sensitivityY)
      .Field("minimumX", &SmoothMouse::minimumX)
      .Field("maximumX", &SmoothMouse::maximumX)
      .Field("minimumY", &SmoothMouse::minimumY)
      .Field("maximumY", &SmoothMouse::maximumY)
      .PrivateField("rotationX", &SmoothMouse::rotationX)
      .PrivateField("rotationY", &SmoothMouse::rotationY)
      .PrivateField("rotArrayX", &SmoothMouse::rotArrayX)
      .PrivateField("rotAverageX", &SmoothMouse::rotAverageX)
      .PrivateField("rotArrayY", &SmoothMouse::rotArrayY)
      .PrivateField("rotAverageY", &SmoothMouse::rotAverageY)
      .Field("frameCounter", &SmoothMouse::frameCounter)
      .PrivateField("originalRotation", &SmoothMouse::originalRotation);
}

void SmoothMouse::OnStart() {
  // The look owns the body's orientation: physics must not tip it over.
  if (Ref<RigidBody> body = GetComponent<RigidBody>()) body->SetFreezeRotation(true);
  originalRotation = object().LocalRotation();
}

Quat SmoothMouse::LastTurn() const {
  switch (axes) {
    case RotationAxes::MouseXAndY:
      return Yaw(rotAverageX) * Pitch(rotAverageY);
    case RotationAxes::MouseX:
      return Yaw(rotAverageX);
    default:
      return Pitch(rotAverageY);
  }
}

void SmoothMouse::OnFrame() {
  if (hasSet_ && object().LocalRotation() != lastSet_)
    originalRotation = object().LocalRotation() * glm::inverse(LastTurn());
  switch (axes) {
    case RotationAxes::MouseXAndY: {
      const float pitch = SmoothedPitch();
      const float yaw = SmoothedYaw();
      // The yaw turns about the starting up axis, the pitch about the yawed sideways axis.
      object().SetLocalRotation(originalRotation * Yaw(yaw) * Pitch(pitch));
      break;
    }
    case RotationAxes::MouseX:
      object().SetLocalRotation(originalRotation * Yaw(SmoothedYaw()));
      break;
    default:
      object().SetLocalRotation(originalRotation * Pitch(SmoothedPitch()));
      break;
  }
  lastSet_ = object().LocalRotation();
  hasSet_ = true;
}

float SmoothMouse::ClampAngle(float angle, float min, float max) {
  const float r = std::fmod(angle, 360.0f);  // keeps the sign of the angle
  if (r < min) return min;
  if (r > max) return max;
  return r;
}

float SmoothMouse::SmoothedYaw() {
  rotationX += Input::Axis("Mouse X") * sensitivityX;
  rotAverageX = ClampAngle(Average(rotArrayX, rotationX), minimumX, maximumX);
  return rotAverageX;
}

float SmoothMouse::SmoothedPitch() {
  rotationY += Input::Axis("Mouse Y") * sensitivityY;
  rotAverageY = ClampAngle(Average(rotArrayY, rotationY), minimumY, maximumY);
  return rotAverageY;
}

float SmoothMouse::Average(std::vector<float>& window, float latest) const {
  window.push_back(latest);
  // At most one value leaves per frame; the window settles one short of frameCounter.
  if (frameCounter <= static_cast<float>(window.size())) window.erase(window.begin());
  // A bound of 1 or less leaves the window empty every frame. Its average would be 0/0
  // and turn the view into NaN, so an empty window means no smoothing: the latest value.
  if (window.empty()) return latest;
  float sum = 0.0f;
  for (float v : window) sum += v;
  return sum / static_cast<float>(window.size());
}

}  // namespace fp::camera_fx
