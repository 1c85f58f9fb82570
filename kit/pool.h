#pragma once
// The kit's object pool and the pooled things that stick to level objects: fading
// impact decals and arrows. Pickups hand them back before they are destroyed.
#include "platform/platform.h"

namespace fp::kit {

/// Marks the kit's single shared pool object; pooled objects rest under it, inactive.
class ObjectPool : public Component {
 public:
  static constexpr const char* kTypeName = "ObjectPool";
  static void Describe(Describer<ObjectPool>& d);
};

/// The pool's object in the loaded scene, or an empty handle.
SceneObject PoolObject();

/// A fading impact mark; it knows the pooled object that carries it.
class ImpactDecal : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ImpactDecal";
  static void Describe(Describer<ImpactDecal>& d);
  ObjectRef pooledParent;  ///< the pooled object (and so the transform) carrying the decal
};

/// An arrow that sticks in what it hits (rigid body, box collider, falling flag).
class Arrow : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Arrow";
  static void Describe(Describer<Arrow>& d);
  bool falling = false;  ///< true once it drops free
};

/// Plays a clip at a world position through a pooled audio object.
void PlayClipAtPosition(const AudioClip& clip, Vec3 position, float volume, float spatialBlend,
                        float pitch, float minDistance, float maxDistance);

}  // namespace fp::kit
