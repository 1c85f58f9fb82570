#include "camera_fx/register_camera_fx.h"

namespace fp::camera_fx {

void RegisterCameraFx(Registry& /*registry*/) {}

}  // namespace fp::camera_fx
