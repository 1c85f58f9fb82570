/*
 * Reduces a collider and its object's scale to a ShapeForm, then derives both the Bullet shape and
 * the world bounds from that form alone, so the two agree on size. KindOf picks the kind by which
 * FormOf casts; a controller's capsule goes the same way, or is built from the controller's own
 * numbers. Scale enters only while the form is made and must not be applied again to what comes
 * out.
 */
#include "engine/physics/shapes.h"

#include <btBulletCollisionCommon.h>

namespace fp::engine::physics {

namespace {
// Bullet's narrow phase misbehaves on shapes of no size; a tenth of a millimetre is
// below anything a level shows.
constexpr float kMinExtent = 1e-4f;

float AtLeast(float v) { return std::max(std::abs(v), kMinExtent); }

ShapeForm Capsule(float radius, float height, Vec3 center, Vec3 scale) {
  ShapeForm s;
  s.kind = ShapeKind::Capsule;
  // A capsule stays round, so the wider of the x and z scales sets the radius. Radius 0.5 and
  // height 2 under scale (1, 1, 3) give radius 1.5 and a middle of max(0, 1 - 1.5) = 0: a sphere.
  s.radius = AtLeast(radius * std::max(std::abs(scale.x), std::abs(scale.z)));
  s.halfHeight = std::max(0.0f, 0.5f * std::abs(height * scale.y) - s.radius);
  s.offset = center * scale;
  return s;
}
}  // namespace

ShapeKind KindOf(const Collider& c) {
  if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
  return ShapeKind::Box;
}

// `kind` must match the collider's real class, as KindOf reports it: the casts below are
// unchecked.
ShapeForm FormOf(ShapeKind kind, const Collider& c, Vec3 scale) {
  ShapeForm s;
  s.kind = kind;
  s.offset = c.center() * scale;
  switch (kind) {
    case ShapeKind::Box: {
      const Vec3 size = static_cast<const BoxCollider&>(c).size * scale;
      s.halfExtents = Vec3(AtLeast(size.x), AtLeast(size.y), AtLeast(size.z)) * 0.5f;
      break;
    }
    case ShapeKind::Sphere: {
      const float most = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      s.radius = AtLeast(static_cast<const SphereCollider&>(c).radius * most);
      break;
    }
    case ShapeKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return Capsule(cap.radius, cap.height, c.center(), scale);
    }
  }
  return s;
}

ShapeForm ControllerCapsule(const CharacterController& cc, const Collider* capsule, Vec3 scale) {
  if (capsule) return FormOf(ShapeKind::Capsule, *capsule, scale);
  return Capsule(cc.radius, cc.height, Vec3(0.0f), scale);
}

std::unique_ptr<btConvexShape> MakeShape(const ShapeForm& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::Capsule:
      return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfHeight);
  }
  return nullptr;
}

Bounds BoundsOf(const ShapeForm& s, const Pose& pose) {
  Bounds b;
  b.center = pose.position + pose.rotation * s.offset;
  switch (s.kind) {
    case ShapeKind::Box: {
      const glm::mat3 m = glm::mat3_cast(pose.rotation);
      Vec3 half(0.0f);
      // Each column is a local axis turned into the world, so the sum is the box's reach along
      // each world axis: half extents (2, 1, 1) turned 90 degrees about z reach (1, 2, 1).
      for (int axis = 0; axis < 3; ++axis) half += glm::abs(m[axis]) * s.halfExtents[axis];
      b.size = half * 2.0f;
      break;
    }
    case ShapeKind::Sphere:
      b.size = Vec3(2.0f * s.radius);
      break;
    case ShapeKind::Capsule: {
      const Vec3 axis = glm::abs(pose.rotation * Vec3(0, s.halfHeight, 0));
      b.size = (axis + Vec3(s.radius)) * 2.0f;
      break;
    }
  }
  return b;
}

}  // namespace fp::engine::physics
