#pragma once
#include "platform/describe.h"

namespace fp::camera_fx {
/// Registers every component class of this folder.
void RegisterCameraFx(Registry& registry);
}  // namespace fp::camera_fx
