#pragma once
// The rays the kit casts: the view's, from the camera straight ahead, and the solid
// ray that shots, arrows and an enemy's eyes use, which trigger volumes do not stop.
#include "platform/platform.h"

namespace fp::kit {

/// Nearest hit within `length` scene units along the forward direction of `view`.
inline bool CastViewRay(const SceneObject& view, float length, RaycastHit* hit) {
  return Physics::Raycast(view.Position(), view.Forward(), length, hit);
}

/// Nearest solid thing hit within `length` along the unit `direction`: trigger volumes
/// are invisible walls of the level data, not things a bullet or a look stops at.
inline bool CastSolidRay(Vec3 origin, Vec3 direction, float length, RaycastHit* hit) {
  // Past a trigger the ray goes on from just beyond where it met it.
  constexpr float kStepPast = 1e-3f;  // scene units
  constexpr int kMostTriggers = 16;
  float travelled = 0;
  for (int i = 0; i < kMostTriggers && travelled < length; ++i) {
    if (!Physics::Raycast(origin + direction * travelled, direction, length - travelled, hit))
      return false;
    if (!hit->collider || !hit->collider->isTrigger()) {
      hit->distance += travelled;
      return true;
    }
    travelled += hit->distance + kStepPast;
  }
  return false;
}

}  // namespace fp::kit
