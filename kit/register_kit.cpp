/*
 * Hands the kit's component classes to the registry in one call. A new component needs its header
 * included here and an Add line below, or RegisterKit leaves it out.
 */
#include "kit/register_kit.h"

#include "kit/corpse.h"
#include "kit/enemy.h"
#include "kit/enemy_spawner.h"
#include "kit/player.h"
#include "kit/player_camera.h"
#include "kit/player_hud.h"
#include "kit/pool.h"
#include "kit/use_action.h"
#include "kit/walker.h"
#include "kit/weapon.h"

namespace fp::kit {

void RegisterKit(Registry& r) {
  r.Add<Player>();
  r.Add<PlayerCamera>();
  r.Add<Walker>();
  r.Add<UseAction>();
  r.Add<Enemy>();
  r.Add<EnemySpawner>();
  r.Add<Weapon>();
  r.Add<ObjectPool>();
  r.Add<ImpactDecal>();
  r.Add<Arrow>();
  r.Add<Corpse>();
  r.Add<Tracer>();
  r.Add<PlayerHud>();
}

}  // namespace fp::kit
