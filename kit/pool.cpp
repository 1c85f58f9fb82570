#include "kit/pool.h"

namespace fp::kit {

void ObjectPool::Describe(Describer<ObjectPool>&) {}
void ImpactDecal::Describe(Describer<ImpactDecal>& d) { d.Field("pooledParent", &ImpactDecal::pooledParent); }
void Arrow::Describe(Describer<Arrow>& d) { d.Field("falling", &Arrow::falling); }

SceneObject PoolObject() {
  for (SceneObject o : FindObjectsWithTag("KitPool"))
    if (o.GetComponent<ObjectPool>()) return o;
  return {};
}

void PlayClipAtPosition(const AudioClip& clip, Vec3 position, float volume, float, float, float,
                        float) {
  Audio::PlayClipAtPoint(clip, position, volume);
}

}  // namespace fp::kit
