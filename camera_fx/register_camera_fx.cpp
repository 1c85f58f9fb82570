/*
 * Hands the folder's component classes to the registry one by one as template arguments, so a new
 * class needs its header included and its own Add call.
 */
#include "camera_fx/register_camera_fx.h"

#include "camera_fx/camera_follow.h"
#include "camera_fx/glitch_effect.h"
#include "camera_fx/rotator.h"
#include "camera_fx/smooth_mouse.h"
#include "camera_fx/up_down.h"
#include "camera_fx/wp_walk.h"

namespace fp::camera_fx {

void RegisterCameraFx(Registry& registry) {
  registry.Add<SmoothMouse>();
  registry.Add<GlitchEffect>();
  registry.Add<GlitchEffect_Cam>();
  registry.Add<WPWalk>();
  registry.Add<Rotator>();
  registry.Add<UpDown>();
  registry.Add<CameraFollow>();
}

}  // namespace fp::camera_fx
