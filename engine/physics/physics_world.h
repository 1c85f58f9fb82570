#pragma once
// The Bullet world behind platform/physics.h. The frame loop calls Step once per
// physics step; colliders and bodies of the scene are carried into Bullet there, and
// again before a ray cast or a character move, so those see objects where game code
// has just put them. docs/physics.md tells what counts as a body and the call order.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace fp::engine {

class Engine;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One physics step of `dt` scaled seconds: carries moved objects in, simulates,
  /// carries dynamic bodies back, then reports trigger enter / stay / leave through
  /// Engine::DispatchTrigger.
  void Step(float dt);
  /// The component is about to be freed (its object was destroyed).
  void Forget(Component& component);
  /// The scene is being replaced.
  void Clear();

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit);
  void MoveCharacter(CharacterController& controller, Vec3 delta);
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  void SetRaysHitTriggers(bool on) { raysHitTriggers_ = on; }
  bool raysHitTriggers() const { return raysHitTriggers_; }

  /// A solid collider that nothing moves (no rigid body, no character controller, not a
  /// trigger), as the box that stands for it: the ground and walls enemies walk around.
  struct StaticSolid {
    std::uint64_t serial = 0;       ///< the collider's joining order, stable while it stays
    std::array<Vec3, 8> corners{};  ///< world corners; spheres and capsules as their boxes
  };
  /// The static solids of the scene as it stands now, in joining order.
  std::vector<StaticSolid> StaticSolids();

  /// Linear velocity of a rigid body in scene units per second.
  Vec3 Velocity(const RigidBody& body) const;
  void SetVelocity(RigidBody& body, Vec3 velocity);

  struct Impl;  // engine/physics/physics_state.h

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  bool raysHitTriggers_ = true;
};

}  // namespace fp::engine
