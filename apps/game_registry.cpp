/*
 * Fills the caller's registry by passing it to each module's register function in turn, engine
 * built-ins first, then the kit, then the game modules. A further module needs its own include and
 * call here.
 */
#include "apps/game_registry.h"

#include "camera_fx/register_camera_fx.h"
#include "engine/builtins.h"
#include "interaction/register_interaction.h"
#include "kit/register_kit.h"
#include "menus/register_menus.h"
#include "missions/register_missions.h"
#include "progression/register_progression.h"
#include "triggers/register_triggers.h"

namespace fp::app {

void RegisterGame(Registry& registry) {
  engine::RegisterBuiltins(registry);
  kit::RegisterKit(registry);
  progression::RegisterProgression(registry);
  menus::RegisterMenus(registry);
  missions::RegisterMissions(registry);
  interaction::RegisterInteraction(registry);
  triggers::RegisterTriggers(registry);
  camera_fx::RegisterCameraFx(registry);
}

}  // namespace fp::app
