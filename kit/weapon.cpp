#include "kit/weapon.h"

#include "kit/enemy.h"
#include "kit/view_ray.h"

namespace fp::kit {

void Weapon::Describe(Describer<Weapon>& d) {
  d.Field("damage", &Weapon::damage).Field("range", &Weapon::range);
}

void Weapon::OnFrame() {
  if (!Input::Pressed("Fire")) return;
  RaycastHit hit;
  if (!CastViewRay(object(), range, &hit)) return;
  // A shot at an enemy's limb hurts the enemy the limb belongs to.
  for (SceneObject o = hit.object; o; o = o.Parent())
    if (Ref<Enemy> enemy = o.GetComponent<Enemy>()) {
      enemy->TakeDamage(damage);
      return;
    }
}

}  // namespace fp::kit
