#pragma once
// The kit's object pool and the pooled things: audio objects that play a clip where
// it is heard, fading impact decals and arrows that stick in what they hit. Pickups
// hand decals and arrows back before they are destroyed.
#include "platform/platform.h"

namespace fp::kit {

/// The kit's single shared pool, on the object tagged "KitPool". Pooled objects rest
/// under it, inactive; its audio objects are its children that carry an AudioSource.
class ObjectPool : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ObjectPool";
  static void Describe(Describer<ObjectPool>& d);

  float soundSeconds = 2.0f;  ///< how long an audio object stays out playing, scaled s

  /// An audio object resting in the pool, or a new copy of the pool's first audio
  /// object when every one is out. It is still inactive.
  SceneObject TakeAudioObject();
  /// Starts the wait after which `speaker` stops and rests again.
  void ReturnAfterSound(SceneObject speaker);

  void OnWake() override;
  /// A pooled object that `has` something, inactive and ready to be placed: a resting
  /// child of the pool, or a copy of the first such child the pool was made with when
  /// every one is out. Empty when the pool never held one.
  SceneObject Take(bool (*has)(const SceneObject&));

 private:
  Sequence returnLater(SceneObject speaker, float seconds);
  /// The children the pool was made with: models for copies, even while they are out.
  std::vector<SceneObject> m_Models;
};

/// A pooled object carrying a T (on it or below it), as ObjectPool::Take gives it;
/// empty when the level has no pool or its pool never held one.
template <class T>
SceneObject TakeFromPool();

/// The pool's object in the loaded scene, or an empty handle.
SceneObject PoolObject();

/// Puts a pooled object back: under the pool's object (the scene root when the level
/// has no pool), then inactive.
void ReturnToPool(SceneObject pooled);

/// A fading impact mark; it knows the pooled object that carries it. Its picture is
/// the Image on its object, whose alpha falls from 1 to 0 over `lifetime`.
class ImpactDecal : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ImpactDecal";
  static void Describe(Describer<ImpactDecal>& d);
  ObjectRef pooledParent;  ///< the pooled object (and so the transform) carrying the decal
  float lifetime = 10.0f;  ///< seconds of game time until the mark has faded away

  void OnFrame() override;

 private:
  float m_Age = 0;  ///< seconds shown since it last came out of the pool
};

/// An arrow that sticks in what it hits (rigid body, box collider, falling flag).
/// In flight it looks ahead along its velocity each physics step; on a hit it turns
/// kinematic, its collider becomes a trigger and it rides along with the hit object.
class Arrow : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Arrow";
  static void Describe(Describer<Arrow>& d);
  bool falling = false;  ///< true once it drops free; a falling arrow sticks no more
  float damage = 0;      ///< hit points it takes from the enemy it sticks in (set by the bow)

  void OnPhysicsStep() override;
  /// Sticks the arrow in `target`: kinematic, trigger collider, parented to it.
  void StickInto(SceneObject target);

  Ref<RigidBody> body() const { return GetComponent<RigidBody>(); }
  Ref<BoxCollider> box() const { return GetComponent<BoxCollider>(); }
};

/// A tracer: the streak of a shot, a thin box stretched from the muzzle to where the
/// shot ended, shown for a moment, then back in the pool.
class Tracer : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Tracer";
  static void Describe(Describer<Tracer>& d);
  float seconds = 0.06f;     ///< shown this long, seconds of game time
  float thickness = 0.012f;  ///< scene units

  void OnFrame() override;
  /// Stretches the tracer from `from` to `to` and shows it.
  void Show(Vec3 from, Vec3 to);

 private:
  float m_Age = 0;
};

/// Plays a clip at a world position through a pooled audio object; without a pool in
/// the level, on a temporary source at that position with `volume`.
void PlayClipAtPosition(const AudioClip& clip, Vec3 position, float volume, float spatialBlend,
                        float pitch, float minDistance, float maxDistance);

template <class T>
SceneObject TakeFromPool() {
  const SceneObject pool = PoolObject();
  if (!pool) return {};
  return pool.GetComponent<ObjectPool>()->Take(
      [](const SceneObject& o) { return !o.GetComponentsInChildren<T>(true).empty(); });
}

}  // namespace fp::kit
