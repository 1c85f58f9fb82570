#pragma once
// Physics as the game sees it: colliders and trigger volumes, rigid bodies, the
// character controller, ray casts. Behind it runs a Bullet world (engine/physics).
#include "platform/component.h"
#include "platform/maths.h"

namespace fp {

/// Layer 2 is set aside for objects that rays ignore.
inline constexpr int kIgnoreRaycastLayer = 2;

namespace detail {
struct PhysicsAccess;  // the physics world's hold on its components
}

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  /// A trigger volume reports bodies entering, staying and leaving; it stops nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  bool enabled() const { return enabled_; }
  /// A collider switched off is out of the physics world: no contacts, no trigger calls.
  void SetEnabled(bool on);
  Vec3 center() const { return center_; }
  /// World-space bounds of the shape.
  Bounds WorldBounds() const;

  template <class D>
  static void DescribeBase(D& d) {
    d.Field("isTrigger", &Collider::isTrigger_)
        .Field("enabled", &Collider::enabled_)
        .Field("center", &Collider::center_);
  }

  /// The object whose rigid body this collider belongs to, or its own object.
  SceneObject attachedBody() const;

 protected:
  bool isTrigger_ = false;
  bool enabled_ = true;
  Vec3 center_{0.0f};

 private:
  friend struct detail::PhysicsAccess;
  void* physicsEntry_ = nullptr;  ///< the physics world's record of this collider
};

class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  static void Describe(Describer<BoxCollider>& d);
  Vec3 size{1.0f};  ///< local size before the object's scale
};

class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  static void Describe(Describer<SphereCollider>& d);
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  static void Describe(Describer<CapsuleCollider>& d);
  float radius = 0.5f;
  float height = 2.0f;  ///< end to end, along local y
};

class RigidBody : public Component {
 public:
  static constexpr const char* kTypeName = "RigidBody";
  static void Describe(Describer<RigidBody>& d);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool freezeRotation() const { return freezeRotation_; }
  /// Physics no longer turns the body.
  void SetFreezeRotation(bool on);
  float mass = 1.0f;
  /// Linear velocity, scene units per second (zero until the body has simulated).
  Vec3 velocity() const;
  /// Sets the linear velocity, for instance to launch a projectile.
  void SetVelocity(Vec3 unitsPerSecond);

 private:
  friend struct detail::PhysicsAccess;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool freezeRotation_ = false;
  void* physicsEntry_ = nullptr;  ///< the physics world's record of this body
};

/// Moves a capsule with collisions, sliding along what it hits. Uses the object's
/// CapsuleCollider for its shape when it has one, else its own radius and height.
/// The capsule stays upright whichever way the object faces; trigger volumes never
/// block it.
class CharacterController : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterController";
  static void Describe(Describer<CharacterController>& d);
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  /// Moves by `delta` world units (unscaled by time: callers multiply), colliding.
  void Move(Vec3 delta);
  /// Whether the last Move ended standing on walkable ground.
  bool isGrounded() const { return grounded_; }

 private:
  friend struct detail::PhysicsAccess;
  bool grounded_ = false;
};

struct RaycastHit {
  SceneObject object;  ///< the rigid body's object, or the collider's own
  Ref<Collider> collider;
  Vec3 point{0.0f};
  float distance = 0;
};

namespace Physics {
/// Nearest hit of a ray from `origin` along `direction`, at most `maxDistance` long,
/// against every layer but kIgnoreRaycastLayer. Whether trigger volumes stop rays is
/// a build setting.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit);
/// Stops (or resumes) contacts between two colliders.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
}  // namespace Physics

}  // namespace fp
