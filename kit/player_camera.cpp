/*
 * Finds the player by way of the main camera: its PlayerCamera names the player object, which
 * carries the Player. FindPlayer throws where PlayerIfAny returns null.
 */
#include "kit/player_camera.h"

namespace fp::kit {

void PlayerCamera::Describe(Describer<PlayerCamera>& d) {
  d.Field("player", &PlayerCamera::player);

  d.Needs({"player"}, "doors and pickups find no player")
      .NeedsComponent("Player", "doors and pickups find no player", "player");
}

Player& FindPlayer() {
  SceneObject camera = Cameras::Main();
  // Each link is tested by itself so that the exception names the one that is missing.
  if (!camera) throw MissingReference{"the main camera"};
  Ref<PlayerCamera> link = camera.GetComponent<PlayerCamera>();
  if (!link) throw MissingReference{"the PlayerCamera on the main camera"};
  Ref<Player> player = link->player->GetComponent<Player>();
  if (!player) throw MissingReference{"the Player component of the player object"};
  return *player;
}

Player* PlayerIfAny() {
  SceneObject camera = Cameras::Main();
  if (!camera) return nullptr;
  Ref<PlayerCamera> link = camera.GetComponent<PlayerCamera>();
  // The reference is tested before it is followed, so an unset player field gives null here.
  if (!link || !link->player) return nullptr;
  return link->player.raw().GetComponent<Player>().raw();
}

}  // namespace fp::kit
