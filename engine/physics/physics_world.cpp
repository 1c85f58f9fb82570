// Placeholder physics world: no simulation yet.
#include "engine/physics/physics_world.h"

#include "engine/engine.h"

namespace fp::engine {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::Forget(Component&) {}
void PhysicsWorld::Clear() {}
bool PhysicsWorld::Raycast(Vec3, Vec3, float, RaycastHit*) { return false; }
void PhysicsWorld::MoveCharacter(CharacterController& c, Vec3 delta) {
  c.object().SetPosition(c.object().Position() + delta);
}
void PhysicsWorld::IgnoreCollision(Collider&, Collider&, bool) {}

}  // namespace fp::engine
