#pragma once
// Where enemies can walk: the level's navigation mesh, made from its unmoving solid
// colliders when the level loads and kept up to date as doors and boards move.
#include <vector>

#include "platform/maths.h"

namespace fp {

namespace Navigation {

struct Path {
  std::vector<Vec3> corners;  ///< where the walk turns, from the start to its end
  bool reaches = false;       ///< the walk ends at the goal, not before a closed door
};

/// A walk over the mesh from `from` toward `to`. False when `from` is off the mesh;
/// a goal that cannot be reached gives a walk to the nearest point it can.
bool FindPath(Vec3 from, Vec3 to, Path* path);
/// The point of the mesh nearest to `near`, within `reach` scene units across.
bool NearestPoint(Vec3 near, float reach, Vec3* onMesh);

}  // namespace Navigation

}  // namespace fp
