#pragma once
// Look-around for a camera or a body: turns its object from the look axes and smooths
// the turn by averaging the accumulated look angles over a window of recent frames.
// The window counts frames, not seconds, and the axes are not scaled by frame time.
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace fp::camera_fx {

/// Which angles one SmoothMouse drives.
enum class RotationAxes : std::int32_t {
  MouseXAndY = 0,  ///< yaw from "Mouse X" and pitch from "Mouse Y"
  MouseX = 1,      ///< yaw only
  MouseY = 2,      ///< pitch only; any value but 0 and 1 acts the same
};

class SmoothMouse : public Behaviour {
 public:
  static constexpr const char* kTypeName = "SmoothMouse";
  static void Describe(Describer<SmoothMouse>& d);

  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15.0f;  ///< degrees of yaw per unit of "Mouse X"
  float sensitivityY = 15.0f;  ///< degrees of pitch per unit of "Mouse Y"
  float minimumX = -360.0f;    ///< yaw limits, degrees
  float maximumX = 360.0f;
  float minimumY = -60.0f;  ///< pitch limits, degrees
  float maximumY = 60.0f;

 private:
  float rotationX = 0;  ///< every yaw input added up; never wrapped or limited
  float rotationY = 0;
  std::vector<float> rotArrayX;  ///< recent values of rotationX, oldest first
  float rotAverageX = 0;         ///< last smoothed, limited yaw
  std::vector<float> rotArrayY;
  float rotAverageY = 0;

 public:
  /// Bound of the window: it holds the smallest n with n + 1 >= frameCounter values.
  float frameCounter = 20.0f;

 private:
  Quat originalRotation = Identity();  ///< local rotation on start; all turns are relative to it

 public:
  void OnStart() override;
  void OnFrame() override;

  /// The angle's remainder of 360 (keeping its sign), then limited to [min, max].
  static float ClampAngle(float angle, float min, float max);

 private:
  // Each adds this frame's input to its accumulator and returns the smoothed, limited angle.
  float SmoothedYaw();
  float SmoothedPitch();
  /// Adds `latest` to the window and returns the window's average.
  float Average(std::vector<float>& window, float latest) const;
  /// The turn this look applied in its last frame.
  Quat LastTurn() const;

  /// The rotation this look set last; a different one means something else turned the
  /// object (a script's look step), and that pose becomes the new rest pose.
  Quat lastSet_ = Identity();
  bool hasSet_ = false;
};

}  // namespace fp::camera_fx
