// Collider, rigid-body and character-controller components (placeholder until the
// Bullet world lands: fields and flags only).
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/describe.h"
#include "platform/physics.h"

namespace fp {

void Collider::SetTrigger(bool on) { isTrigger_ = on; }
void Collider::SetEnabled(bool on) { enabled_ = on; }
Bounds Collider::WorldBounds() const { return Bounds{object().Position() + center_, Vec3(1.0f)}; }
SceneObject Collider::attachedBody() const {
  for (SceneObject o = object(); o; o = o.Parent())
    if (o.GetComponent<RigidBody>().raw()) return o;
  return object();
}

void BoxCollider::Describe(Describer<BoxCollider>& d) {
  d.Inherit<Collider>().Field("size", &BoxCollider::size);
}
void SphereCollider::Describe(Describer<SphereCollider>& d) {
  d.Inherit<Collider>().Field("radius", &SphereCollider::radius);
}
void CapsuleCollider::Describe(Describer<CapsuleCollider>& d) {
  d.Inherit<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

void RigidBody::Describe(Describer<RigidBody>& d) {
  d.Field("isKinematic", &RigidBody::isKinematic_)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("freezeRotation", &RigidBody::freezeRotation_)
      .Field("mass", &RigidBody::mass);
}
void RigidBody::SetKinematic(bool on) { isKinematic_ = on; }
void RigidBody::SetUseGravity(bool on) { useGravity_ = on; }
void RigidBody::SetFreezeRotation(bool on) { freezeRotation_ = on; }
Vec3 RigidBody::velocity() const { return Vec3(0.0f); }

void CharacterController::Describe(Describer<CharacterController>& d) {
  d.Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("stepOffset", &CharacterController::stepOffset);
}
void CharacterController::Move(Vec3 delta) {
  engine::Engine::Current().physics().MoveCharacter(*this, delta);
}

}  // namespace fp
