#include "kit/register_kit.h"

#include "kit/player.h"
#include "kit/player_camera.h"
#include "kit/pool.h"

namespace fp::kit {

void RegisterKit(Registry& r) {
  r.Add<Player>();
  r.Add<PlayerCamera>();
  r.Add<ObjectPool>();
  r.Add<ImpactDecal>();
  r.Add<Arrow>();
}

}  // namespace fp::kit
