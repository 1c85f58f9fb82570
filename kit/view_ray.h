#pragma once
// The ray the player's view casts: from the camera straight ahead.
#include "platform/platform.h"

namespace fp::kit {

/// Nearest hit within `length` scene units along the forward direction of `view`.
inline bool CastViewRay(const SceneObject& view, float length, RaycastHit* hit) {
  return Physics::Raycast(view.Position(), view.Forward(), length, hit);
}

}  // namespace fp::kit
