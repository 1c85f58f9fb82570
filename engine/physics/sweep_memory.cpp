/*
 * Stores and looks up shape test results in a fixed table. Find and Remember both build their key
 * from where the target stands at that moment, so it must not move between the test and Remember.
 * Forget only zeroes the used count, and since both scans stop there, older slots are not read
 * again until overwritten.
 */
#include "engine/physics/sweep_memory.h"

namespace fp::engine::physics {

SweepMemory::Bits SweepMemory::KeyOf(const Sweep& sweep, const btCollisionObject& target) {
  // Bit patterns, not values: -0 and 0 are different starts for Bullet's sums.
  const btTransform& t = target.getWorldTransform();
  const btMatrix3x3& b = t.getBasis();
  const btVector3& o = t.getOrigin();
  const float values[20] = {
      sweep.radius, sweep.halfHeight, sweep.from.x, sweep.from.y, sweep.from.z,
      sweep.to.x,   sweep.to.y,       sweep.to.z,   b[0].x(),     b[0].y(),
      b[0].z(),     b[1].x(),         b[1].y(),     b[1].z(),     b[2].x(),
      b[2].y(),     b[2].z(),         o.x(),        o.y(),        o.z()};
  Bits bits;
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = std::bit_cast<std::uint32_t>(values[i]);
  return bits;
}

// A miss kept with fraction 0.4 answers a sweep whose nearest is 0.3, but not one at 0.7. A kept
// hit is returned whatever `nearest` is, so its fraction may lie beyond it.
const SweepMemory::Outcome* SweepMemory::Find(const Sweep& sweep, const btCollisionObject& target,
                                              btScalar nearest) const {
  const Bits key = KeyOf(sweep, target);
  for (int i = 0; i < used_; ++i) {
    const Slot& s = slots_[i];
    if (s.target != &target || s.shape != target.getCollisionShape() || s.key != key) continue;
    // Nothing nearer than the nearest hit back then says nothing about a nearer one now.
    if (!s.outcome.hit && nearest > s.outcome.fraction) return nullptr;
    return &s.outcome;
  }
  return nullptr;
}

void SweepMemory::Remember(const Sweep& sweep, const btCollisionObject& target,
                           const Outcome& outcome) {
  const Bits key = KeyOf(sweep, target);
  Slot* slot = nullptr;
  // The shape is not compared here: a result for a changed shape replaces the old one, leaving one
  // slot at most per target and key.
  for (int i = 0; i < used_ && !slot; ++i)
    if (slots_[i].target == &target && slots_[i].key == key) slot = &slots_[i];
  if (!slot) {
    if (used_ < kSlots) {
      slot = &slots_[used_++];
    } else {
      slot = &slots_[next_];
      next_ = (next_ + 1) % kSlots;
    }
  }
  *slot = Slot{&target, target.getCollisionShape(), key, outcome};
}

}  // namespace fp::engine::physics
