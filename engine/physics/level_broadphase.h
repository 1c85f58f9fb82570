#pragma once
// The broadphase of a level: Bullet's two bounding-volume trees (things that move,
// things that stand still), with the fixed tree built in bulk.
//
// A level that loads brings thousands of fixed colliders at once. Taken in one at a
// time they would first join the tree of moving things, move to the fixed tree two
// steps later, and leave it deep; each of those insertions walks the tree. Here a
// fixed collider joins a waiting list instead, and the list is built into the fixed
// tree in one balanced pass the first time the broadphase is asked anything.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace fp::engine::physics {

class LevelBroadphase : public btDbvtBroadphase {
 public:
  /// `fixedGroups`: the filter groups of colliders that never move by themselves.
  explicit LevelBroadphase(int fixedGroups) : fixedGroups_(fixedGroups) {}

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int group, int mask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;

  /// Takes every proxy out at once (a level unloading): pairs dropped through the
  /// dispatcher, both trees freed in one pass. The collision objects keep pointing at
  /// their proxies: the caller clears their handles.
  void DropAll(btDispatcher* dispatcher);

  /// Fixed colliders waiting to join the fixed tree.
  std::size_t waiting() const { return waiting_.size(); }

 private:
  /// Builds the waiting fixed colliders into the fixed tree.
  void Settle();
  /// Rebuilds the fixed tree balanced from all its leaves and `extra` new ones.
  void BuildFixed(const std::vector<btDbvtProxy*>& extra);

  int fixedGroups_;
  std::vector<btDbvtProxy*> waiting_;
  /// Leaves of the fixed tree when it was last built balanced: it is built again once
  /// single insertions (things that came to rest) have doubled it.
  int balancedLeaves_ = 0;
  /// A fixed collider joined in this stage: the stage's turn to settle asks for the
  /// pair clean-up that moving it into the fixed tree would have asked for.
  bool joinedInStage_[STAGECOUNT] = {};
};

}  // namespace fp::engine::physics
