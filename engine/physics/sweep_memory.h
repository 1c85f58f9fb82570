#pragma once
// What a character controller's capsule sweep found against one collider, kept for the
// next sweep that asks exactly the same.
//
// A player standing still sweeps the same short fall against the same floor every frame
// (more than half of the campaign's sweeps). Bullet's test of one capsule against one
// convex collider depends only on the capsule's size, its start and end, the collider's
// shape and where that stands, so a test asked again with all of them equal to the last
// bit gives what it gave before. The broadphase still walks its trees and offers its
// candidates in its own order; only the costly shape test is taken from memory.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <bit>
#include <cstdint>

#include "platform/maths.h"

namespace fp::engine::physics {

class SweepMemory {
 public:
  /// One capsule sweep: its size (scene units) and its start and end (world).
  struct Sweep {
    float radius, halfHeight;
    Vec3 from, to;
  };

  /// What the shape test gave, as far as the sweep could see it.
  struct Outcome {
    /// The test reported a hit (fraction, normal and point as Bullet reported them);
    /// otherwise it reported nothing nearer than `fraction`, the nearest hit the sweep
    /// held when it asked.
    bool hit = false;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
  };

  /// The outcome of `sweep` against `target` where it stands now, if known and still
  /// true for a sweep whose nearest hit so far is `nearest`; null otherwise.
  const Outcome* Find(const Sweep& sweep, const btCollisionObject& target, btScalar nearest) const;
  void Remember(const Sweep& sweep, const btCollisionObject& target, const Outcome& outcome);
  /// A collider left its place or changed shape: nothing kept may be trusted.
  void Forget() { used_ = 0; }

 private:
  // The few colliders a standing player touches, over the one or two sweeps of a move.
  static constexpr int kSlots = 16;
  using Bits = std::array<std::uint32_t, 20>;
  static Bits KeyOf(const Sweep& sweep, const btCollisionObject& target);

  struct Slot {
    const btCollisionObject* target = nullptr;
    const btCollisionShape* shape = nullptr;
    Bits key{};
    Outcome outcome;
  };
  std::array<Slot, kSlots> slots_;
  int used_ = 0;
  int next_ = 0;  ///< the slot written next once all are used
};

}  // namespace fp::engine::physics
