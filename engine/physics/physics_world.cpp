// The physics world's life: records made for the scene's colliders and rigid bodies,
// the scene carried into Bullet, one simulation step, dynamic bodies carried back.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_state.h"

namespace fp::engine {

using detail::PhysicsAccess;
using namespace physics;

namespace {
// Gravity of the levels, scene units per second squared.
const btVector3 kGravity(0, -9.81f, 0);
// Rotation slows a little by itself, as tumbling boards should settle (per second).
constexpr float kAngularDamping = 0.05f;
// A body given no mass, or a negative one, would stand still or fly apart: it weighs
// this much instead (scene mass units).
constexpr float kLightestBody = 0.001f;

float UsableMass(float mass) { return std::isfinite(mass) && mass > 0 ? mass : kLightestBody; }

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

float Volume(const ShapeForm& s) {
  constexpr float kPi = 3.14159265f;
  switch (s.kind) {
    case ShapeKind::Box:
      return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeKind::Capsule:
      return kPi * s.radius * s.radius * (2.0f * s.halfHeight + 4.0f / 3.0f * s.radius);
  }
  return 0;
}

/// Where a collider's shape sits: its pose carrying the shape's own offset.
btTransform ShapeTransform(const Pose& pose, const ShapeForm& form) {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * form.offset));
}

btTransform BodyTransform(const BodyEntry& b, const Pose& pose) {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * b.centerOfMass));
}
}  // namespace

// ---------------------------------------------------------------- Bullet lookups

namespace physics {

ColliderEntry* ColliderOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderNode ? static_cast<ColliderEntry*>(o->getUserPointer())
                                                 : nullptr;
}

BodyEntry* BodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyNode ? static_cast<BodyEntry*>(o->getUserPointer())
                                             : nullptr;
}

ColliderEntry* ColliderHit(const btCollisionObject* o,
                           const btCollisionWorld::LocalShapeInfo* info) {
  if (ColliderEntry* solo = ColliderOf(o)) return solo;
  const btCollisionShape* shape = o->getCollisionShape();
  if (!BodyOf(o) || !shape->isCompound() || !info) return nullptr;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  const int child = info->m_triangleIndex;
  if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
  return ColliderOfShape(compound->getChildShape(child));
}

bool Ignores(const ColliderEntry& a, const ColliderEntry& b) {
  return std::find(a.ignored.begin(), a.ignored.end(), &b) != a.ignored.end();
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Static and kinematic things push nothing on each other.
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
  if (ignoredPairs > 0) {
    auto anyCollider = [](const btCollisionObject* o, auto&& test) {
      if (ColliderEntry* c = ColliderOf(o)) return test(*c);
      if (BodyEntry* body = BodyOf(o))
        for (ColliderEntry* part : body->parts)
          if (test(*part)) return true;
      return false;
    };
    if (anyCollider(a, [&](ColliderEntry& x) {
          return anyCollider(b, [&](ColliderEntry& y) { return Ignores(x, y); });
        }))
      return false;
  }
  return btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace physics

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  // Each step carries in what changed since the last one (objects moved, switched,
  // made or reshaped, and what hangs below them) and every rigid body; a level that
  // stands still costs nothing here. A shape field written directly (a box's size)
  // is seen when its object next changes.
  impl_->Sync();
  impl_->Simulate(dt);
  impl_->WriteBack();
  impl_->syncedAt = engine_.world().changes();
  impl_->ProcessTriggers();
}

void PhysicsWorld::Forget(Component& component) { impl_->Forget(component); }
void PhysicsWorld::Clear() { impl_->Clear(); }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
  return impl_->Raycast(origin, direction, maxDistance, raysHitTriggers_, hit);
}

void PhysicsWorld::MoveCharacter(CharacterController& controller, Vec3 delta) {
  impl_->MoveCharacter(controller, delta);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  ColliderEntry& x = impl_->EnsureCollider(a);
  ColliderEntry& y = impl_->EnsureCollider(b);
  if (Ignores(x, y) == ignore) return;
  if (ignore) {
    x.ignored.push_back(&y);
    y.ignored.push_back(&x);
    ++impl_->dispatcher.ignoredPairs;
  } else {
    Erase(x.ignored, &y);
    Erase(y.ignored, &x);
    --impl_->dispatcher.ignoredPairs;
  }
}

Vec3 PhysicsWorld::Velocity(const RigidBody& body) const {
  const void* slot = PhysicsAccess::Slot(const_cast<RigidBody&>(body));
  if (!slot) return Vec3(0.0f);
  const auto& b = *static_cast<const BodyEntry*>(slot);
  if (b.hasVelocity) return b.velocity;
  return b.inWorld ? FromBt(b.body->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetVelocity(RigidBody& body, Vec3 velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
    return;
  BodyEntry& b = impl_->EnsureBody(body);
  if (b.inWorld && !b.kinematic && !b.dirty) {
    b.body->setLinearVelocity(ToBt(velocity));
    b.body->activate(true);
    return;
  }
  // Not simulating yet (added this frame, or being rebuilt): it starts with this speed.
  b.velocity = velocity;
  b.hasVelocity = true;
}

// ---------------------------------------------------------------- Impl: records

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
  dynamics.setGravity(kGravity);
  // Static colliders keep their bounds until the sync moves them; only moving things
  // need fresh bounds every step.
  dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // The scene's components may be gone already: drop the records without touching them.
  for (auto& c : colliders) c->collider = nullptr;
  for (auto& b : bodies) b->rigidBody = nullptr;
  Clear();
}

namespace {
/// The record of `component`, made by `make` on its first use and listed in `records`.
template <class Entry, class C, class Records, class Make, class Fill>
Entry& RecordOf(C& component, Records& records, Make&& make, Fill&& fill) {
  void*& slot = PhysicsAccess::Slot(component);
  if (!slot) {
    auto e = make();
    e->object = component.object().Id();
    fill(*e);
    slot = e.get();
    records.push_back(std::move(e));
  }
  return *static_cast<Entry*>(slot);
}
}  // namespace

ColliderEntry& PhysicsWorld::Impl::EnsureCollider(Collider& c) {
  auto make = [this] {
    void* room = rooms.Take(sizeof(ColliderEntry), alignof(ColliderEntry));
    return ColliderRecord(::new (room) ColliderEntry(), ColliderGiver{&rooms});
  };
  return RecordOf<ColliderEntry>(c, colliders, make, [&](ColliderEntry& e) {
    e.collider = &c;
    e.serial = nextSerial++;
    e.kind = KindOf(c);
  });
}

BodyEntry& PhysicsWorld::Impl::EnsureBody(RigidBody& rb) {
  return RecordOf<BodyEntry>(
      rb, bodies, [] { return std::make_unique<BodyEntry>(); },
      [&](BodyEntry& b) { b.rigidBody = &rb; });
}

bool PhysicsWorld::Impl::Live(const ColliderEntry& e) const {
  if (!e.collider || !e.collider->enabled()) return false;
  const ObjectData* o = engine.world().Get(e.object);
  // A destroyed object is still there until the frame ends: the later steps of that
  // frame still report it, and from the next frame it is gone, without a leave.
  return o && o->activeInHierarchy;
}

void PhysicsWorld::Impl::Forget(Component& c) {
  if (auto* collider = dynamic_cast<Collider*>(&c)) {
    void*& slot = PhysicsAccess::Slot(*collider);
    if (!slot) return;
    auto& e = *static_cast<ColliderEntry*>(slot);
    Unplace(e);
    // Gone means no further calls, not a leave.
    std::erase_if(inside, [&](const TriggerPair& p) { return p.trigger == &e || p.other == &e; });
    for (ColliderEntry* other : e.ignored) Erase(other->ignored, &e);
    dispatcher.ignoredPairs -= static_cast<int>(e.ignored.size());
    e.ignored.clear();
    e.collider = nullptr;
    slot = nullptr;
    hasForgotten = true;
  } else if (auto* rb = dynamic_cast<RigidBody*>(&c)) {
    void*& slot = PhysicsAccess::Slot(*rb);
    if (!slot) return;
    auto& b = *static_cast<BodyEntry*>(slot);
    // Its colliders that stay are carried in again, now on their own.
    World& w = engine.world();
    auto relist = [&](ColliderEntry& part) {
      Unplace(part);
      if (ObjectData* o = w.Get(part.object)) w.NoteChange(*o);
    };
    for (ColliderEntry* part : std::vector<ColliderEntry*>(b.parts)) relist(*part);
    for (ColliderEntry* rider : std::vector<ColliderEntry*>(b.riders)) relist(*rider);
    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.rigidBody = nullptr;
    slot = nullptr;
    hasForgotten = true;
  }
}

void PhysicsWorld::Impl::DropForgotten() {
  std::erase_if(colliders, [](const auto& e) { return e->collider == nullptr; });
  std::erase_if(bodies, [](const auto& b) { return b->rigidBody == nullptr; });
  hasForgotten = false;
}

void PhysicsWorld::Impl::Clear() {
  // Everything goes at once: the broadphase lets go of all its proxies in one pass,
  // and the objects then leave the world without asking it.
  broadphase.DropAll(&dispatcher);
  for (auto& e : colliders) {
    if (e->home == Home::Solo) {
      e->solo->setBroadphaseHandle(nullptr);
      dynamics.removeCollisionObject(&*e->solo);
    }
    if (e->collider) PhysicsAccess::Slot(*e->collider) = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) {
      b->body->setBroadphaseHandle(nullptr);
      dynamics.removeRigidBody(b->body.get());
    }
    if (b->rigidBody) PhysicsAccess::Slot(*b->rigidBody) = nullptr;
  }
  inside.clear();
  movingSolos.clear();
  sweeps.Forget();
  colliders.clear();
  rooms.Reset();  // no collider record is left in them
  bodies.clear();
  dispatcher.ignoredPairs = 0;
  hasForgotten = false;
  syncedAt = ~std::uint64_t{0};
}

// ---------------------------------------------------------------- Impl: carrying in

void PhysicsWorld::Impl::Sync() {
  if (hasForgotten) DropForgotten();
  LearnClasses();
  World& w = engine.world();
  w.TakeChanged(changed_);
  // An object still listed has not been carried in yet with a changed parent.
  for (ObjectId id : changed_)
    if (ObjectData* o = w.Get(id); o && o->changeListed) SyncTree(*o);
  for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
  syncedAt = w.changes();
}

void PhysicsWorld::Impl::SyncIfChanged() {
  if (engine.world().changes() != syncedAt) Sync();
}

void PhysicsWorld::Impl::LearnClasses() {
  if (rigidBodyClass_) return;
  const Registry& r = engine.registry();
  colliderClasses_[0] = r.Find(BoxCollider::kTypeName);
  colliderClasses_[1] = r.Find(SphereCollider::kTypeName);
  colliderClasses_[2] = r.Find(CapsuleCollider::kTypeName);
  rigidBodyClass_ = r.Find(RigidBody::kTypeName);
  controllerClass_ = r.Find(CharacterController::kTypeName);
}

void PhysicsWorld::Impl::SyncTree(ObjectData& root) {
  World& w = engine.world();
  toVisit_.clear();
  toVisit_.push_back(&root);
  while (!toVisit_.empty()) {
    ObjectData& o = *toVisit_.back();
    toVisit_.pop_back();
    o.changeListed = false;
    // Comparing class records keeps this cheap over every component of the tree.
    for (Component* c : o.components) {
      if (IsCollider(*c))
        SyncCollider(EnsureCollider(static_cast<Collider&>(*c)));
      else if (&c->classInfo() == rigidBodyClass_)
        EnsureBody(static_cast<RigidBody&>(*c));
    }
    // Children in their order (the stack takes the last first), so records join in
    // the order the scene made them, which orders trigger calls.
    for (auto c = o.children.rbegin(); c != o.children.rend(); ++c)
      if (ObjectData* d = w.Get(*c)) toVisit_.push_back(d);
  }
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
  if (!e.collider) return;
  const World& w = engine.world();
  const ObjectData* o = w.Get(e.object);
  if (!o || !o->activeInHierarchy || !e.collider->enabled()) {
    Unplace(e);
    return;
  }
  // The nearest rigid body or character controller at or above the collider owns it.
  BodyEntry* body = nullptr;
  const ObjectData* owner = nullptr;
  for (const ObjectData* a = o; a && !owner; a = w.Get(a->parent)) {
    for (Component* c : a->components) {
      const ClassInfo* cls = &c->classInfo();
      if (cls == rigidBodyClass_) body = &EnsureBody(static_cast<RigidBody&>(*c));
      if (cls == rigidBodyClass_ || cls == controllerClass_) {
        owner = a;
        break;
      }
    }
  }
  const bool trigger = e.collider->isTrigger();
  const Home home = body && !trigger ? Home::Compound : Home::Solo;
  const ObjectId mover = owner ? owner->id : ObjectId{};
  const Pose pose = home == Home::Compound ? PoseWithin(w, *o, *owner) : WorldPose(w, *o);
  const ShapeForm form = FormOf(e.kind, *e.collider, pose.scale);
  const bool reshape = !e.shape || !(form == e.form);
  if (reshape || home != e.home || body != e.body || !(mover == e.mover) || trigger != e.trigger) {
    Unplace(e);
    if (reshape) {
      e.form = form;
      e.shape = MakeShape(form);
      e.shape->setUserPointer(&e);
    }
    e.trigger = trigger;
    e.pose = pose;
    Place(e, home, body, mover);
    return;
  }
  if (pose == e.pose) return;
  e.pose = pose;
  if (home == Home::Compound)
    body->dirty = true;
  else
    MoveSolo(e, pose);
}

void PhysicsWorld::Impl::Place(ColliderEntry& e, Home home, BodyEntry* body, ObjectId mover) {
  e.home = home;
  e.body = body;
  e.mover = mover;
  if (home == Home::Compound) {
    body->parts.push_back(&e);
    body->dirty = true;
    return;
  }
  if (body) body->riders.push_back(&e);
  PlaceSolo(e);
}

void PhysicsWorld::Impl::PlaceSolo(ColliderEntry& e) {
  if (!e.solo) {
    e.solo.emplace();
    e.solo->setUserPointer(&e);
    e.solo->setUserIndex(kColliderNode);
  }
  btCollisionObject& s = *e.solo;
  s.setCollisionShape(e.shape.get());
  int flags = s.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |=
      e.moving() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.setCollisionFlags(flags);
  s.setWorldTransform(ShapeTransform(e.pose, e.form));
  s.setInterpolationWorldTransform(s.getWorldTransform());
  int group, mask;
  if (e.trigger) {
    group = e.moving() ? kMovingTrigger : kStaticTrigger;
    mask = 0;
  } else {
    group = e.moving() ? kMovingSolid : kStaticSolid;
    mask = e.moving() ? kStaticSolid | kMovingSolid : kMovingSolid;
  }
  dynamics.addCollisionObject(&s, group, mask);
  if (e.moving()) movingSolos.push_back(&e);
  // Moving colliders need fresh bounds every step; static ones sleep until moved.
  s.forceActivationState(e.moving() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::MoveSolo(ColliderEntry& e, const Pose& pose) {
  e.solo->setWorldTransform(ShapeTransform(pose, e.form));
  dynamics.updateSingleAabb(&*e.solo);
}

bool PhysicsWorld::Impl::CarryControllerColliders(const ObjectData& o, ObjectId self) {
  const World& w = engine.world();
  for (Component* c : o.components) {
    if (!IsCollider(*c)) continue;
    void* slot = PhysicsAccess::Slot(static_cast<Collider&>(*c));
    if (!slot) return false;
    auto& e = *static_cast<ColliderEntry*>(slot);
    if (e.home == Home::Out) continue;
    if (e.home != Home::Solo || !(e.mover == self)) return false;
    e.pose = WorldPose(w, o);
    MoveSolo(e, e.pose);
  }
  for (ObjectId child : o.children)
    if (const ObjectData* d = w.Get(child); d && !CarryControllerColliders(*d, self)) return false;
  return true;
}

void PhysicsWorld::Impl::Unplace(ColliderEntry& e) {
  // Its Bullet object may come back with another shape, or be freed and its place
  // taken by another collider's.
  if (e.home != Home::Out) sweeps.Forget();
  switch (e.home) {
    case Home::Out:
      break;
    case Home::Solo:
      dynamics.removeCollisionObject(&*e.solo);
      if (e.moving()) Erase(movingSolos, &e);
      if (e.body) Erase(e.body->riders, &e);
      break;
    case Home::Compound:
      Erase(e.body->parts, &e);
      e.body->dirty = true;
      break;
  }
  e.home = Home::Out;
  e.body = nullptr;
  e.mover = {};
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
  if (!b.rigidBody) return;
  const World& w = engine.world();
  const ObjectData* o = w.Get(b.object);
  if (!o || !o->activeInHierarchy) {
    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    return;
  }
  const RigidBody& rb = *b.rigidBody;
  if (!b.inWorld || rb.isKinematic() != b.kinematic || rb.useGravity() != b.gravity ||
      rb.freezeRotation() != b.freezeRotation || UsableMass(rb.mass) != b.mass)
    b.dirty = true;
  const Pose pose = WorldPose(w, *o);
  if (b.dirty) {
    Rebuild(b, pose);
    return;
  }
  if (pose == b.written) return;
  // Game code moved the body's object: a kinematic body follows (Bullet reads the
  // step's motion from it), a dynamic one is put there with its speed kept.
  b.written = pose;
  const btTransform t = BodyTransform(b, pose);
  b.body->setWorldTransform(t);
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
  }
  dynamics.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::Rebuild(BodyEntry& b, const Pose& pose) {
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (b.body) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
  }
  if (b.inWorld) dynamics.removeRigidBody(b.body.get());
  b.inWorld = false;
  const RigidBody& rb = *b.rigidBody;
  b.kinematic = rb.isKinematic();
  b.gravity = rb.useGravity();
  b.freezeRotation = rb.freezeRotation();
  b.mass = UsableMass(rb.mass);

  // The body turns about the middle of its solid parts, weighted by their volume.
  auto centreOf = [](const ColliderEntry& p) {
    return p.pose.position + p.pose.rotation * p.form.offset;
  };
  float volume = 0;
  Vec3 weighted(0.0f);
  for (const ColliderEntry* p : b.parts) {
    const float v = Volume(p->form);
    weighted += centreOf(*p) * v;
    volume += v;
  }
  b.centerOfMass = volume > 0 ? weighted / volume : Vec3(0.0f);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  for (const ColliderEntry* p : b.parts)
    compound->addChildShape(
        btTransform(ToBt(p->pose.rotation), ToBt(centreOf(*p) - b.centerOfMass)), p->shape.get());
  btCollisionShape* shape =
      b.parts.empty() ? static_cast<btCollisionShape*>(&b.empty) : compound.get();
  btVector3 inertia(0, 0, 0);
  if (!b.parts.empty())
    compound->calculateLocalInertia(b.mass, inertia);
  else
    inertia = btVector3(1, 1, 1) * (0.004f * b.mass);  // a ball of 0.1 units
  if (!b.body) {
    b.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(b.mass, nullptr, shape, inertia));
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyNode);
  } else {
    b.body->setCollisionShape(shape);
  }
  b.compound = std::move(compound);  // the old one goes only now the body has let go of it

  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setMassProps(b.kinematic ? 0 : b.mass, b.kinematic ? btVector3(0, 0, 0) : inertia);
  body.updateInertiaTensor();
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  body.setDamping(0, kAngularDamping);
  const btTransform t = BodyTransform(b, pose);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  if (b.hasVelocity) linear = ToBt(b.velocity);
  b.hasVelocity = false;
  if (b.kinematic) {
    linear = angular = btVector3(0, 0, 0);
  } else if (b.freezeRotation) {
    angular = btVector3(0, 0, 0);
  }
  body.setLinearVelocity(linear);
  body.setAngularVelocity(angular);
  body.clearForces();
  dynamics.addRigidBody(&body, kMovingSolid, b.parts.empty() ? 0 : kStaticSolid | kMovingSolid);
  body.setGravity(b.gravity ? kGravity : btVector3(0, 0, 0));
  body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  b.inWorld = true;
  b.dirty = false;
  b.written = pose;
}

// ---------------------------------------------------------------- Impl: stepping

void PhysicsWorld::Impl::Simulate(float dt) {
  // One fixed step of exactly `dt`: the frame loop already counts the steps.
  dynamics.stepSimulation(dt, 0);
}

void PhysicsWorld::Impl::WriteBack() {
  World& w = engine.world();
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.rigidBody || !b.inWorld || b.kinematic || !b.body->isActive()) continue;
    ObjectData* o = w.Get(b.object);
    if (!o) continue;
    const btTransform& t = b.body->getWorldTransform();
    const Quat rotation = glm::normalize(FromBt(t.getRotation()));
    w.SetWorldPosition(*o, FromBt(t.getOrigin()) - rotation * b.centerOfMass);
    // A body that may not turn keeps its rotation exactly as game code left it.
    if (!b.freezeRotation) w.SetWorldRotation(*o, rotation);
    b.written = WorldPose(w, *o);
    for (ColliderEntry* rider : b.riders) {
      const ObjectData* ro = w.Get(rider->object);
      if (!ro) continue;
      rider->pose = WorldPose(w, *ro);
      MoveSolo(*rider, rider->pose);
    }
  }
  // Bounds of what moved, for the trigger pass that follows.
  dynamics.updateAabbs();
}

}  // namespace fp::engine
