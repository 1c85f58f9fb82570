/*
 * Runs the bounds, island and kinematic passes of a step over short lists of movers instead of the
 * world's whole object array. The island pass leaves its result in body tags and in the
 * union-find, where Bullet's island builder picks it up later in the step. The list of moving
 * solos is borrowed, so it must outlive these passes.
 */
#include "engine/physics/level_dynamics.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

#include "engine/physics/physics_state.h"

namespace fp::engine::physics {

void LevelDynamics::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
  for (ColliderEntry* e : movingSolos_)
    if (e->solo->isActive()) updateSingleAabb(&*e->solo);
}

void LevelDynamics::calculateSimulationIslands() {
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  btUnionFind& unions = islands.getUnionFind();
  dynamic_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setCompanionId(-1);
    body->setHitFraction(1);
    if (!body->isStaticOrKinematicObject()) dynamic_.push_back(body);
  }
  std::sort(dynamic_.begin(), dynamic_.end(), [](const btRigidBody* a, const btRigidBody* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  // Tags double as union-find indices, so they must be dense and set before findUnions reads them.
  for (std::size_t i = 0; i < dynamic_.size(); ++i) dynamic_[i]->setIslandTag(static_cast<int>(i));
  islands.initUnionFind(static_cast<int>(dynamic_.size()));
  islands.findUnions(getDispatcher(), this);
  // Static and kinematic objects are left out: their tag of -1 is no valid index, and they must
  // not join separate islands.
  auto unite = [&](const btCollisionObject* a, const btCollisionObject* b) {
    if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
      unions.unite(a->getIslandTag(), b->getIslandTag());
  };
  for (int i = 0; i < m_predictiveManifolds.size(); ++i)
    unite(m_predictiveManifolds[i]->getBody0(), m_predictiveManifolds[i]->getBody1());
  for (int i = 0; i < m_constraints.size(); ++i)
    if (m_constraints[i]->isEnabled())
      unite(&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB());
  // The island builder reads m_sz as an object array index, so no union may follow. Bodies at 4, 7
  // and 9 start with tags 0, 1 and 2; if the first and last touch, they end sharing a tag, and
  // m_sz holds 4, 7, 9.
  for (std::size_t i = 0; i < dynamic_.size(); ++i) {
    const int index = static_cast<int>(i);
    dynamic_[i]->setIslandTag(unions.find(index));
    unions.getElement(index).m_sz = dynamic_[i]->getWorldArrayIndex();
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject()) continue;
    // A body that was dynamic before may still carry an old island's tag.
    body->setIslandTag(-1);
    body->setCompanionId(-2);
  }
}

void LevelDynamics::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

}  // namespace fp::engine::physics
