#pragma once
// Inside the physics world: one record per collider and per rigid body of the scene,
// the Bullet objects made for them, and the trigger pairs found in the last step.
//
// Where a collider lives in Bullet:
//   - a solid collider of a rigid body (on the body's object or a descendant without a
//     body of its own) is one child of the body's compound shape;
//   - every other collider in the world is an object of its own ("solo"): static, or
//     kinematic when it belongs to a rigid body or a character controller (it "moves");
//   - a collider switched off, or on an inactive object, is out of Bullet altogether.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/component_rooms.h"
#include "engine/physics/level_broadphase.h"
#include "engine/physics/level_dynamics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/poses.h"
#include "engine/physics/shapes.h"
#include "engine/physics/sweep_memory.h"

namespace fp::detail {
struct PhysicsAccess {
  static void*& Slot(Collider& c) { return c.physicsEntry_; }
  static void*& Slot(RigidBody& b) { return b.physicsEntry_; }
  static void SetGrounded(CharacterController& c, bool on) { c.grounded_ = on; }
};
}  // namespace fp::detail

namespace fp::engine::physics {

struct BodyEntry;

/// Bullet filter groups. Triggers take part in no simulation pair: the trigger pass
/// asks for their contacts itself.
enum Group : int {
  kStaticSolid = 1 << 6,
  kMovingSolid = 1 << 7,
  kStaticTrigger = 1 << 8,
  kMovingTrigger = 1 << 9,
};

/// What a Bullet object's user index says its user pointer is.
enum NodeKind : int { kColliderNode = 1, kBodyNode = 2 };

enum class Home { Out, Solo, Compound };

struct ColliderEntry {
  Collider* collider = nullptr;  ///< null once its object is gone
  ObjectId object;
  std::uint64_t serial = 0;  ///< order of joining, which orders trigger calls
  ShapeKind kind = ShapeKind::Box;
  ShapeForm form;
  std::unique_ptr<btConvexShape> shape;
  std::optional<btCollisionObject> solo;  ///< made when it first stands on its own
  Home home = Home::Out;
  BodyEntry* body = nullptr;  ///< the rigid body it belongs to (as a part or a rider)
  ObjectId mover;             ///< object of its rigid body or character controller
  bool trigger = false;
  Pose pose;  ///< world pose when solo; pose within the body's object when a part
  std::vector<ColliderEntry*> ignored;  ///< colliders it makes no contact with

  bool moving() const { return mover.generation != 0; }
};

/// Collider records live in rooms of the physics world: a level lets go of 100,000
/// of them at once.
struct ColliderGiver {
  ComponentRooms* rooms = nullptr;
  void operator()(ColliderEntry* e) const {
    e->~ColliderEntry();
    rooms->Give(e, sizeof(ColliderEntry), alignof(ColliderEntry));
  }
};
using ColliderRecord = std::unique_ptr<ColliderEntry, ColliderGiver>;

struct BodyEntry {
  RigidBody* rigidBody = nullptr;  ///< null once its object is gone
  ObjectId object;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;                  ///< the shape of a body with no solid collider
  std::vector<ColliderEntry*> parts;   ///< its solid colliders, children of `compound`
  std::vector<ColliderEntry*> riders;  ///< its trigger colliders, carried along
  bool inWorld = false;
  bool dirty = true;  ///< parts or settings changed: rebuild before the next use
  bool kinematic = false, gravity = true, freezeRotation = false;
  float mass = 1.0f;
  Vec3 centerOfMass{0.0f};  ///< in the object's frame (scaled, not rotated)
  Pose written;             ///< the object's pose as last carried in or written back
  Vec3 velocity{0.0f};      ///< asked for before the body joined the world
  bool hasVelocity = false;
};

struct TriggerPair {
  ColliderEntry* trigger;
  ColliderEntry* other;
  friend bool operator<(const TriggerPair& a, const TriggerPair& b) {
    return a.trigger->serial != b.trigger->serial ? a.trigger->serial < b.trigger->serial
                                                  : a.other->serial < b.other->serial;
  }
  friend bool operator==(const TriggerPair& a, const TriggerPair& b) {
    return a.trigger == b.trigger && a.other == b.other;
  }
};

/// Skips simulation pairs that can't matter (nothing dynamic in them) or that game
/// code asked to ignore.
class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  int ignoredPairs = 0;
};

/// Bullet sets aside room for 4,096 contacts and collision pairs (about 4 MiB,
/// written through when a world is made, and a world is made for every scene checked
/// or loaded); a level has a few moving things, and past what is set aside the room
/// comes from the heap.
inline btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 128;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

ColliderEntry* ColliderOf(const btCollisionObject* object);
BodyEntry* BodyOf(const btCollisionObject* object);
/// The collider behind a shape that Bullet reports (a solo shape or a compound child).
inline ColliderEntry* ColliderOfShape(const btCollisionShape* shape) {
  return shape ? static_cast<ColliderEntry*>(shape->getUserPointer()) : nullptr;
}
/// The collider hit on `object`, given the child index Bullet reports for compounds.
ColliderEntry* ColliderHit(const btCollisionObject* object,
                           const btCollisionWorld::LocalShapeInfo* info);
bool Ignores(const ColliderEntry& a, const ColliderEntry& b);

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace fp::engine::physics

namespace fp::engine {

struct PhysicsWorld::Impl {
  explicit Impl(Engine& engine);
  ~Impl();

  // ---- carrying the scene in (physics_world.cpp) ----
  /// Brings Bullet up to date with the scene: new and gone components, colliders
  /// switched on or off, objects (de)activated, moved, re-parented or rescaled.
  void Sync();
  /// Sync, unless nothing that physics sees has changed since the last one.
  void SyncIfChanged();
  void Simulate(float dt);
  void WriteBack();
  void Forget(Component& c);
  void Clear();
  physics::ColliderEntry& EnsureCollider(Collider& c);
  physics::BodyEntry& EnsureBody(RigidBody& b);
  /// Can take trigger calls this moment: collider switched on and object active (one
  /// destroyed this frame is still there).
  bool Live(const physics::ColliderEntry& e) const;

  // ---- trigger volumes (triggers.cpp) ----
  void ProcessTriggers();

  // ---- queries (queries.cpp) ----
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers, RaycastHit* hit);
  void MoveCharacter(CharacterController& controller, Vec3 delta);

  Engine& engine;
  ComponentRooms rooms;  ///< of the collider records: made first, gone last
  btDefaultCollisionConfiguration config{physics::SmallPools()};
  physics::Dispatcher dispatcher{&config};
  /// Fixed colliders make no pairs with each other (their masks leave each other out),
  /// which lets it take them in bulk.
  physics::LevelBroadphase broadphase{physics::kStaticSolid | physics::kStaticTrigger};
  btSequentialImpulseConstraintSolver solver;
  /// Solo colliders that ride on a body or controller: with the bodies, the only
  /// things that move in a step and look for trigger volumes they touch.
  std::vector<physics::ColliderEntry*> movingSolos;
  physics::LevelDynamics dynamics{&dispatcher, &broadphase, &solver, &config, movingSolos};

  std::vector<physics::ColliderRecord> colliders;  ///< in joining order
  std::vector<std::unique_ptr<physics::BodyEntry>> bodies;
  std::vector<physics::TriggerPair> inside;  ///< pairs overlapping after the last step
  std::uint64_t nextSerial = 1;
  bool hasForgotten = false;  ///< records of gone components wait to be dropped
  /// World::changes() when Bullet last matched the scene.
  std::uint64_t syncedAt = ~std::uint64_t{0};
  /// What controller sweeps found against colliders that stayed where they were.
  physics::SweepMemory sweeps;

 private:
  /// Finds the class records of the physics components once.
  void LearnClasses();
  /// Carries in `root` and everything below it: records made for new components,
  /// colliders placed, moved, switched or reshaped.
  void SyncTree(ObjectData& root);
  void SyncCollider(physics::ColliderEntry& e);
  void SyncBody(physics::BodyEntry& b);
  void Rebuild(physics::BodyEntry& b, const physics::Pose& pose);
  void Place(physics::ColliderEntry& e, physics::Home home, physics::BodyEntry* body,
             ObjectId mover);
  void Unplace(physics::ColliderEntry& e);
  void PlaceSolo(physics::ColliderEntry& e);
  void MoveSolo(physics::ColliderEntry& e, const physics::Pose& pose);
  /// Whether `c` is one of the collider classes, by its class record: a walking player
  /// asks this of its components every frame, where a cast costs more than the walk.
  bool IsCollider(const Component& c) const {
    const ClassInfo* cls = &c.classInfo();
    return cls == colliderClasses_[0] || cls == colliderClasses_[1] || cls == colliderClasses_[2];
  }
  /// Moves the solo colliders of a character controller's object after its move;
  /// false if some other collider there needs a full sync.
  bool CarryControllerColliders(const ObjectData& o, ObjectId self);
  void DropForgotten();

  std::vector<ObjectId> changed_;  ///< scratch: objects changed since the last sync
  std::vector<physics::TriggerPair> touching_, left_, entered_;  ///< scratch of a step
  std::vector<ObjectData*> toVisit_;  ///< scratch: the tree being carried in
  const ClassInfo* colliderClasses_[3] = {};
  const ClassInfo* rigidBodyClass_ = nullptr;
  const ClassInfo* controllerClass_ = nullptr;
};

}  // namespace fp::engine
