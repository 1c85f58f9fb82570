// What game code asks of the physics world between steps: the nearest thing along a
// ray, and a character controller's move that collides and slides.
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/physics_state.h"

namespace fp::engine {

using detail::PhysicsAccess;
using namespace physics;

namespace {

// A ray longer than this (scene units) is cut to it: far beyond any level, and short
// enough for Bullet's single-precision sums.
constexpr float kFarthestRay = 100000.0f;
// The controller keeps this far off what it touches (scene units), so that the next
// move does not start inside it.
constexpr float kSkin = 0.01f;
// Ground no steeper than about 45 degrees can be stood on (the up part of its normal).
constexpr float kWalkable = 0.7f;
// Slides along one surface after another in one move: enough for a corner.
constexpr int kSlides = 4;
constexpr float kTinyMove = 1e-6f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class NearestRayHit : public btCollisionWorld::RayResultCallback {
 public:
  // Bullet's convex ray test does not see a shape the ray starts in, as the game wants:
  // the view ray starts inside the player's own body.
  NearestRayHit(const World& world, bool hitTriggers) : world_(world), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const ColliderEntry* solo = ColliderOf(o)) return Hittable(*solo);
    return BodyOf(o) != nullptr;  // its parts are looked at one by one
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
    ColliderEntry* e = ColliderHit(r.m_collisionObject, r.m_localShapeInfo);
    if (!e || !Hittable(*e)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    nearest = e;
    return m_closestHitFraction;
  }

  ColliderEntry* nearest = nullptr;

 private:
  bool Hittable(const ColliderEntry& e) const {
    if (e.trigger && !hitTriggers_) return false;
    const ObjectData* o = world_.Get(e.object);
    return o && o->layer != kIgnoreRaycastLayer;
  }

  const World& world_;
  bool hitTriggers_;
};

struct SweepResult {
  bool hit = false;
  float fraction = 1;
  Vec3 normal{0.0f};
};

/// The first solid thing a controller's capsule meets on its way, other than the
/// controller's own colliders, trigger volumes and colliders it is told to ignore.
/// Bullet reports nothing the capsule already touches or moves away from, so a capsule
/// resting on the floor or against a wall slides freely along it.
///
/// A collider of its own (not a body's part) offered again for exactly the same sweep
/// is not tested again: what its test gave is taken from `memory` and handed on as
/// Bullet would have handed it, at the same point of the broadphase's walk.
class CapsuleSweep : public btCollisionWorld::ConvexResultCallback {
 public:
  CapsuleSweep(ObjectId self, SweepMemory& memory, const SweepMemory::Sweep& sweep)
      : self_(self), memory_(memory), sweep_(sweep) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Settle();
    if (const ColliderEntry* solo = ColliderOf(o)) {
      if (solo->trigger || Own(*solo)) return false;
      if (const SweepMemory::Outcome* known = memory_.Find(sweep_, *o, m_closestHitFraction)) {
        // Bullet passes on a hit only when it is nearer than the nearest one so far.
        if (known->hit && known->fraction < m_closestHitFraction) {
          btCollisionWorld::LocalConvexResult r(o, nullptr, known->normal, known->point,
                                                known->fraction);
          // The callback is Bullet's to call and it holds it as const here; the sweep
          // itself is not const, so this is the same call Bullet would make next.
          const_cast<CapsuleSweep*>(this)->addSingleResult(r, true);
        }
        return false;
      }
      asked_ = o;
      askedNearest_ = m_closestHitFraction;
      return true;
    }
    const BodyEntry* body = BodyOf(o);
    return body && !(body->object == self_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (asked_) {
      // Kept only in the one form a collider of its own reports; a hit of any other
      // form is not remembered, and it is not a miss either.
      if (r.m_hitCollisionObject == asked_ && !r.m_localShapeInfo && normalInWorld)
        memory_.Remember(sweep_, *asked_,
                         {true, r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal});
      asked_ = nullptr;
    }
    const ColliderEntry* e = ColliderHit(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!e || e->trigger || Own(*e) || IgnoredBySelf(*e)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    result.hit = true;
    result.fraction = r.m_hitFraction;
    result.normal = FromBt(normal.normalized());
    return m_closestHitFraction;
  }

  /// The collider tested last reported nothing nearer than the nearest hit it was
  /// asked against: that much is known of it. Called before the next one is offered
  /// and once the sweep is over.
  void Settle() const {
    if (!asked_) return;
    memory_.Remember(sweep_, *asked_, {false, askedNearest_, {0, 0, 0}, {0, 0, 0}});
    asked_ = nullptr;
  }

  SweepResult result;

 private:
  bool Own(const ColliderEntry& e) const { return e.moving() && e.mover == self_; }
  bool IgnoredBySelf(const ColliderEntry& e) const {
    for (const ColliderEntry* x : e.ignored)
      if (x->object == self_ || x->mover == self_) return true;
    return false;
  }

  ObjectId self_;
  SweepMemory& memory_;
  SweepMemory::Sweep sweep_;
  // Bullet asks through const calls; what is being asked is bookkeeping of this sweep.
  mutable const btCollisionObject* asked_ = nullptr;
  mutable btScalar askedNearest_ = 1;
};

}  // namespace

bool PhysicsWorld::Impl::Raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                 RaycastHit* hit) {
  const float length = glm::length(direction);
  if (!Finite(origin) || !std::isfinite(length) || length < 1e-6f || !(maxDistance > 0))
    return false;
  const float reach = std::min(maxDistance, kFarthestRay);
  const Vec3 along = direction / length;
  SyncIfChanged();
  NearestRayHit nearest(engine.world(), hitTriggers);
  dynamics.rayTest(ToBt(origin), ToBt(origin + along * reach), nearest);
  if (!nearest.nearest) return false;
  if (hit) {
    const ColliderEntry& e = *nearest.nearest;
    hit->distance = nearest.m_closestHitFraction * reach;
    hit->point = origin + along * hit->distance;
    hit->collider = Ref<Collider>(e.collider);
    hit->object = SceneObject(e.body ? e.body->object : e.object);
  }
  return true;
}

void PhysicsWorld::Impl::MoveCharacter(CharacterController& cc, Vec3 delta) {
  World& w = engine.world();
  ObjectData* o = w.Get(cc.object().Id());
  if (!o || !Finite(delta) || glm::length(delta) < kTinyMove) return;
  SyncIfChanged();
  LearnClasses();
  const Pose pose = WorldPose(w, *o);
  const Collider* capsule = nullptr;
  for (Component* c : o->components)
    if (&c->classInfo() == colliderClasses_[2]) {
      capsule = static_cast<const CapsuleCollider*>(c);
      break;
    }
  const ShapeForm form = ControllerCapsule(cc, capsule, pose.scale);
  btCapsuleShape shape(form.radius, 2.0f * form.halfHeight);
  const ObjectId self = o->id;
  auto sweep = [&](Vec3 from, Vec3 to) {
    CapsuleSweep test(self, sweeps, {form.radius, form.halfHeight, from, to});
    dynamics.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                             btTransform(btQuaternion::getIdentity(), ToBt(to)), test);
    test.Settle();
    return test.result;
  };

  const Vec3 offset = pose.rotation * form.offset;
  Vec3 at = pose.position + offset;
  Vec3 remaining = delta;
  bool grounded = false;
  for (int i = 0; i < kSlides; ++i) {
    const float length = glm::length(remaining);
    if (length < kTinyMove) break;
    const SweepResult s = sweep(at, at + remaining);
    if (!s.hit) {
      at += remaining;
      break;
    }
    at += remaining / length * std::max(0.0f, s.fraction * length - kSkin);
    if (s.normal.y >= kWalkable) grounded = true;
    // What is left of the move runs along the surface it met.
    const Vec3 rest = remaining * (1.0f - s.fraction);
    remaining = rest - s.normal * glm::dot(rest, s.normal);
  }
  if (!grounded && delta.y <= 0) {
    const SweepResult below = sweep(at, at - kUp * (2.0f * kSkin));
    grounded = below.hit && below.normal.y >= kWalkable;
  }
  w.SetWorldPosition(*o, at - offset);
  PhysicsAccess::SetGrounded(cc, grounded);
  // Only the controller's own colliders moved: carry them along at once, so the rays
  // cast after a walk in the same frame need no full sync.
  const std::uint64_t moved = w.changes();
  if (CarryControllerColliders(*o, self)) syncedAt = moved;
}

}  // namespace fp::engine
