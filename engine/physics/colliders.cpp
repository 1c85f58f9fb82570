// Collider, rigid-body and character-controller components: their fields and flags.
// The physics world reads the flags at its next sync (each step, ray cast and move).
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/poses.h"
#include "engine/physics/shapes.h"
#include "platform/describe.h"
#include "platform/physics.h"

namespace fp {

using engine::Engine;

namespace {
// Flags the physics world reads: a change makes the next ray cast, move or step
// carry the component's object in again.
void Set(const Component& owner, bool& flag, bool on) {
  // Setting a flag to the value it already has must not cost the physics world another look at the
  // object.
  if (flag == on) return;
  flag = on;
  // Without a running engine the flag is still stored; there is just no world to tell.
  if (!Engine::HasCurrent()) return;
  engine::World& w = Engine::Current().world();
  if (engine::ObjectData* o = w.Get(owner.object().Id())) w.NoteChange(*o);
}
}  // namespace

void Collider::SetTrigger(bool on) { Set(*this, isTrigger_, on); }
void Collider::SetEnabled(bool on) { Set(*this, enabled_, on); }

Bounds Collider::WorldBounds() const {
  // Worked out from the object's present pose and the collider's own fields, without asking the
  // physics world, so it does not wait for a sync. The scale goes into the form, and the pose then
  // places that form in the world.
  const engine::World& w = Engine::Current().world();
  const engine::ObjectData* o = w.Get(object().Id());
  if (!o) ThrowMissing(nullptr, "scene object that is gone");
  const engine::physics::Pose pose = engine::physics::WorldPose(w, *o);
  const engine::physics::ShapeKind kind = engine::physics::KindOf(*this);
  return engine::physics::BoundsOf(engine::physics::FormOf(kind, *this, pose.scale), pose);
}

SceneObject Collider::attachedBody() const {
  // The search starts at the collider's own object, and the nearest body upward wins. With none up
  // to the root it gives the collider's object, so a result does not prove there is a body.
  for (SceneObject o = object(); o; o = o.Parent())
    if (o.GetComponent<RigidBody>().raw()) return o;
  return object();
}

void BoxCollider::Describe(Describer<BoxCollider>& d) {
  d.Inherit<Collider>().Field("size", &BoxCollider::size);

  d.Kind("Collider");
}
void SphereCollider::Describe(Describer<SphereCollider>& d) {
  d.Inherit<Collider>().Field("radius", &SphereCollider::radius);

  d.Kind("Collider");
}
void CapsuleCollider::Describe(Describer<CapsuleCollider>& d) {
  d.Inherit<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height);

  d.Kind("Collider");
}

void RigidBody::Describe(Describer<RigidBody>& d) {
  // The names are tied to the members themselves, not to the setters below, so writing through
  // them leaves no change note.
  d.Field("isKinematic", &RigidBody::isKinematic_)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("freezeRotation", &RigidBody::freezeRotation_)
      .Field("mass", &RigidBody::mass);
}
// The three setters go through Set, so that the physics world takes up the new flag at its next
// sync.
void RigidBody::SetKinematic(bool on) { Set(*this, isKinematic_, on); }
void RigidBody::SetUseGravity(bool on) { Set(*this, useGravity_, on); }
void RigidBody::SetFreezeRotation(bool on) { Set(*this, freezeRotation_, on); }
// The velocity lives in the physics world, not in this component, so reading or setting it needs a
// running engine.
Vec3 RigidBody::velocity() const { return Engine::Current().physics().Velocity(*this); }
void RigidBody::SetVelocity(Vec3 v) { Engine::Current().physics().SetVelocity(*this, v); }

void CharacterController::Describe(Describer<CharacterController>& d) {
  d.Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("stepOffset", &CharacterController::stepOffset);
}
// The component only holds the sizes; the physics world works out how far the move gets.
void CharacterController::Move(Vec3 delta) {
  Engine::Current().physics().MoveCharacter(*this, delta);
}

}  // namespace fp
