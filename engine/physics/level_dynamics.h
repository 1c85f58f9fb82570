#pragma once
// The Bullet dynamics world of a level, narrowed to what moves.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace fp::engine::physics {

struct ColliderEntry;

/// The dynamics world of a level. Static colliders sleep and are moved by hand (with
/// their bounds), so the per-step passes that look for moving things visit only the
/// rigid bodies and the moving solo colliders: a level's static part costs nothing
/// per step, however large it is.
class LevelDynamics : public btDiscreteDynamicsWorld {
 public:
  LevelDynamics(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* config,
                const std::vector<ColliderEntry*>& movingSolos)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
        movingSolos_(movingSolos) {}

  void updateAabbs() override;
  /// The simulation islands as the base class finds them, visiting only the rigid
  /// bodies: static and kinematic colliders take no part in an island, and their
  /// island tags keep the -1 they are made with. Dynamic bodies are numbered in the
  /// order they stand in the object array, as the base class numbers them, so the
  /// solver meets them in the same order.
  void calculateSimulationIslands() override;
  void saveKinematicState(btScalar timeStep) override;

 private:
  const std::vector<ColliderEntry*>& movingSolos_;
  std::vector<btRigidBody*> dynamic_;  ///< scratch of the island pass
};

}  // namespace fp::engine::physics
