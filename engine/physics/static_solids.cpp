// The level's unmoving solid colliders as boxes, for the navigation mesh.
#include "engine/physics/physics_state.h"

namespace fp::engine {

using namespace physics;

namespace {
// Half sizes of the box around a shape in its own frame: a capsule of radius 0.5 and halfHeight 1
// gives (0.5, 1.5, 0.5).
Vec3 HalfExtents(const ShapeForm& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return s.halfExtents;
    case ShapeKind::Sphere:
      return Vec3(s.radius);
    case ShapeKind::Capsule:
      return Vec3(s.radius, s.halfHeight + s.radius, s.radius);
  }
  return s.halfExtents;
}
}  // namespace

std::vector<PhysicsWorld::StaticSolid> PhysicsWorld::StaticSolids() {
  impl_->SyncIfChanged();
  std::vector<StaticSolid> out;
  for (const auto& e : impl_->colliders) {
    if (!e->collider || e->home != Home::Solo || e->moving() || e->trigger) continue;
    StaticSolid solid;
    solid.serial = e->serial;
    const Vec3 half = HalfExtents(e->form);
    const Vec3 centre = e->pose.position + e->pose.rotation * e->form.offset;
    // Bits 0, 1 and 2 of i pick the sign on x, y and z, so i = 5 is (+x, -y, +z). The corners turn
    // with the object, which keeps a tilted box tight, unlike the world bounds of BoundsOf.
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                        (i & 4) ? half.z : -half.z);
      solid.corners[i] = centre + e->pose.rotation * corner;
    }
    out.push_back(solid);
  }
  return out;
}

}  // namespace fp::engine
