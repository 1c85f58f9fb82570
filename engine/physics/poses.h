#pragma once
// Poses of scene objects as the physics world reads them: composed along the parent
// chain in one pass, with the same rules as World's own position and rotation.
#include "engine/world.h"

namespace fp::engine::physics {

struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
  friend bool operator==(const Pose&, const Pose&) = default;
};

/// `local` placed inside `parent`.
inline Pose Compose(const Pose& parent, const ObjectData& local) {
  return {parent.position + parent.rotation * (parent.scale * local.localPosition),
          parent.rotation * local.localRotation, parent.scale * local.localScale};
}

inline Pose WorldPose(const World& world, const ObjectData& o) {
  const ObjectData* parent = world.Get(o.parent);
  if (!parent) return {o.localPosition, o.localRotation, o.localScale};
  return Compose(WorldPose(world, *parent), o);
}

/// Pose of `o` in the frame of its ancestor `frame`, keeping the ancestor's scale: the
/// same numbers whatever the ancestor's position and rotation, so a body's colliders
/// read as unchanged while the body moves.
inline Pose PoseWithin(const World& world, const ObjectData& o, const ObjectData& frame) {
  if (&o == &frame) return {Vec3(0.0f), Quat(1, 0, 0, 0), WorldPose(world, frame).scale};
  const ObjectData* parent = world.Get(o.parent);
  if (!parent) return WorldPose(world, o);  // not below `frame` after all
  return Compose(PoseWithin(world, *parent, frame), o);
}

}  // namespace fp::engine::physics
