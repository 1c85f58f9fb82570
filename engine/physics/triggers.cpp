// Trigger volumes: after each simulation step, which bodies touch which volumes, and
// the enter, stay and leave calls that follow from the change.
//
// Only moving things are asked for contacts (rigid bodies, the colliders of character
// controllers, trigger volumes that ride on either): a level's static volumes and walls
// never report each other, and the work grows with the few moving things, not with
// the size of the level.
#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_state.h"

namespace fp::engine {

using namespace physics;

namespace {

/// Collects trigger pairs from the narrow-phase contacts of one moving Bullet object.
class ContactsOf : public btCollisionWorld::ContactResultCallback {
 public:
  ContactsOf(const btCollisionObject* query, bool queryIsTrigger, ObjectId mover,
             std::vector<TriggerPair>& out)
      : query_(query), queryIsTrigger_(queryIsTrigger), mover_(mover), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ColliderEntry* solo = ColliderOf(other);
    if (solo && solo->moving() && solo->mover == mover_) return false;  // its own parts
    // A solid thing only cares about trigger volumes; a volume cares about everything.
    return queryIsTrigger_ || (solo && solo->trigger);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Touching means overlapping: bounds that meet, or shapes a hair apart, don't count.
    if (point.getDistance() > 0) return 0;
    if (a->getCollisionObject() != query_) std::swap(a, b);
    ColliderEntry* mine = ColliderOfShape(a->getCollisionShape());
    ColliderEntry* other = ColliderOfShape(b->getCollisionShape());
    if (!mine || !other || (mine->moving() && other->mover == mine->mover)) return 0;
    if (Ignores(*mine, *other)) return 0;
    if (mine->trigger) out_.push_back({mine, other});
    if (other->trigger) out_.push_back({other, mine});
    return 0;
  }

 private:
  const btCollisionObject* query_;
  bool queryIsTrigger_;
  ObjectId mover_;
  std::vector<TriggerPair>& out_;
};

}  // namespace

void PhysicsWorld::Impl::ProcessTriggers() {
  std::vector<TriggerPair> now;
  for (const auto& b : bodies)
    if (b->rigidBody && b->inWorld && !b->parts.empty()) {
      ContactsOf contacts(b->body.get(), false, b->object, now);
      dynamics.contactTest(b->body.get(), contacts);
    }
  for (const auto& c : colliders)
    if (c->home == Home::Solo && c->moving()) {
      ContactsOf contacts(c->solo.get(), c->trigger, c->mover, now);
      dynamics.contactTest(c->solo.get(), contacts);
    }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());

  // A collider switched off, or on an object deactivated, since the last step simply
  // drops out: no leave call for it.
  std::erase_if(inside, [&](const TriggerPair& p) { return !Live(*p.trigger) || !Live(*p.other); });

  std::vector<TriggerPair> left, entered;
  std::set_difference(inside.begin(), inside.end(), now.begin(), now.end(), std::back_inserter(left));
  std::set_difference(now.begin(), now.end(), inside.begin(), inside.end(),
                      std::back_inserter(entered));
  inside = now;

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
