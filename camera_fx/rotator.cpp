#include "camera_fx/rotator.h"

namespace fp::camera_fx {

void Rotator::Describe(Describer<Rotator>& d) {
  d.Field("xForceDirection", &Rotator::xForceDirection)
      .Field("yForceDirection", &Rotator::yForceDirection)
      .Field("zForceDirection", &Rotator::zForceDirection)
      .Field("speedMultiplier", &Rotator::speedMultiplier)
      .Field("worldPivote", &Rotator::worldPivote)
      .PrivateEnum("spacePivot", &Rotator::spacePivot,
                   {{"World", AxisSpace::World}, {"Own", AxisSpace::Own}});
}

void Rotator::OnStart() {
  if (worldPivote) spacePivot = AxisSpace::World;
}

void Rotator::OnFrame() {
  // Built about z first, then x, then y.
  const Quat step = Euler(speedMultiplier * xForceDirection, speedMultiplier * yForceDirection,
                          speedMultiplier * zForceDirection);
  const Quat current = object().Rotation();
  // Renormalised because the product is taken again every frame for as long as the prop
  // spins, and rounding would otherwise creep into its scale.
  object().SetRotation(
      glm::normalize(spacePivot == AxisSpace::World ? step * current : current * step));
}

}  // namespace fp::camera_fx
