#pragma once
// Collider shapes in numbers: what a box, sphere or capsule collider measures once its
// object's scale is applied, its world bounds, and the Bullet shape that stands for it.
#include <memory>

#include "engine/physics/poses.h"
#include "platform/physics.h"

class btConvexShape;

namespace fp::engine::physics {

enum class ShapeKind { Box, Sphere, Capsule };

struct ShapeForm {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f};   ///< box, scene units
  float radius = 0.5f;      ///< sphere and capsule
  float halfHeight = 0.5f;  ///< capsule: half its straight middle, along local y
  Vec3 offset{0.0f};        ///< shape centre in the object's frame, scaled, not rotated
  friend bool operator==(const ShapeForm&, const ShapeForm&) = default;
};

ShapeKind KindOf(const Collider& collider);
/// The collider's shape under an object scale of `scale`.
ShapeForm FormOf(ShapeKind kind, const Collider& collider, Vec3 scale);
/// The capsule a character controller moves: its object's capsule collider, or its own.
ShapeForm ControllerCapsule(const CharacterController& controller, const Collider* capsule,
                            Vec3 scale);
std::unique_ptr<btConvexShape> MakeShape(const ShapeForm& form);
/// World bounds of the shape on an object posed at `pose`.
Bounds BoundsOf(const ShapeForm& form, const Pose& pose);

}  // namespace fp::engine::physics
