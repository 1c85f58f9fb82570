/*
 * Takes x and z from the target's position each time it runs and writes them back with the
 * object's own current y.
 */
#include "camera_fx/camera_follow.h"

namespace fp::camera_fx {

void CameraFollow::Describe(Describer<CameraFollow>& d) {
  d.Field("Target", &CameraFollow::Target);

  d.Needs({"Target"}, "the camera never follows");
}

void CameraFollow::OnAfterFrame() {
  const Vec3 target = Target->Position();
  object().SetPosition(Vec3(target.x, position().y, target.z));
}

}  // namespace fp::camera_fx
