// Trigger volumes: after each simulation step, which bodies touch which volumes (the
// shapes themselves, not their bounding boxes), and the enter, stay and leave calls
// that follow from the change.
//
// Only moving things are asked for contacts (rigid bodies, the colliders of character
// controllers, trigger volumes that ride on either): a level's static volumes and walls
// never report each other, and the work grows with the few moving things, not with
// the size of the level.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_state.h"

namespace fp::engine {

using namespace physics;

namespace {

/// One convex shape of a Bullet object where it stands: the object's own shape, or one
/// child of a body's compound.
struct Leaf {
  const btConvexShape* shape;
  btTransform where;
  ColliderEntry* entry;
};

template <class F>
void ForEachLeaf(const btCollisionObject* o, F&& f) {
  if (ColliderEntry* c = ColliderOf(o)) {
    f(Leaf{c->shape.get(), o->getWorldTransform(), c});
    return;
  }
  const BodyEntry* b = BodyOf(o);
  if (!b || b->parts.empty()) return;
  const btCompoundShape& compound = *b->compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const auto* child = static_cast<const btConvexShape*>(compound.getChildShape(i));
    f(Leaf{child, o->getWorldTransform() * compound.getChildTransform(i), ColliderOfShape(child)});
  }
}

/// Whether two shapes overlap or touch. GJK on the shapes' cores, then their rounding:
/// no contact points are needed, so no penetration depth is worked out.
bool Overlap(const Leaf& a, const Leaf& b) {
  btGjkEpaSolver2::sResults r;
  const btVector3 guess = b.where.getOrigin() - a.where.getOrigin();
  if (btGjkEpaSolver2::Distance(a.shape, a.where, b.shape, b.where, guess, r))
    return r.distance <= a.shape->getMargin() + b.shape->getMargin();
  // Cores inside each other; or GJK gave up, which it does on shapes that just touch.
  return true;
}

/// Collects the trigger pairs one moving Bullet object takes part in.
class OverlapsOf : public btBroadphaseAabbCallback {
 public:
  OverlapsOf(const btCollisionObject* query, std::vector<TriggerPair>& out)
      : query_(query), out_(out) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == query_) return true;
    ForEachLeaf(query_, [&](const Leaf& mine) {
      ForEachLeaf(other, [&](const Leaf& theirs) { Test(mine, theirs); });
    });
    return true;
  }

 private:
  void Test(const Leaf& mine, const Leaf& theirs) {
    ColliderEntry* a = mine.entry;
    ColliderEntry* b = theirs.entry;
    if (!a || !b || (!a->trigger && !b->trigger)) return;
    if (a->moving() && b->mover == a->mover) return;  // parts of one body or controller
    if (Ignores(*a, *b) || !Overlap(mine, theirs)) return;
    if (a->trigger) out_.push_back({a, b});
    if (b->trigger) out_.push_back({b, a});
  }

  const btCollisionObject* query_;
  std::vector<TriggerPair>& out_;
};

}  // namespace

void PhysicsWorld::Impl::ProcessTriggers() {
  // Scratch lists kept from step to step, so that a step allocates nothing.
  std::vector<TriggerPair>& now = touching_;
  now.clear();
  auto overlaps = [&](const btCollisionObject* query) {
    btVector3 low, high;
    query->getCollisionShape()->getAabb(query->getWorldTransform(), low, high);
    OverlapsOf found(query, now);
    broadphase.aabbTest(low, high, found);
  };
  for (const auto& b : bodies)
    if (b->rigidBody && b->inWorld && !b->parts.empty()) overlaps(b->body.get());
  for (const ColliderEntry* c : movingSolos) overlaps(&*c->solo);
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());

  // A collider switched off, or on an object deactivated, since the last step simply
  // drops out: no leave call for it.
  std::erase_if(inside, [&](const TriggerPair& p) { return !Live(*p.trigger) || !Live(*p.other); });

  std::vector<TriggerPair>& left = left_;
  std::vector<TriggerPair>& entered = entered_;
  left.clear();
  entered.clear();
  std::set_difference(inside.begin(), inside.end(), now.begin(), now.end(),
                      std::back_inserter(left));
  std::set_difference(now.begin(), now.end(), inside.begin(), inside.end(),
                      std::back_inserter(entered));
  inside.assign(now.begin(), now.end());

  // Calls may switch colliders off or deactivate objects: each is checked just before.
  auto dispatch = [&](const std::vector<TriggerPair>& pairs, TriggerEvent event) {
    for (const TriggerPair& p : pairs)
      if (Live(*p.trigger) && Live(*p.other))
        engine.DispatchTrigger(*p.trigger->collider, *p.other->collider, event);
  };
  dispatch(left, TriggerEvent::Leave);
  dispatch(entered, TriggerEvent::Enter);
  dispatch(now, TriggerEvent::Stay);
}

}  // namespace fp::engine
