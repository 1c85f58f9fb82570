/*
 * Adds the menu component classes to the registry it is given.
 */
#include "menus/register_menus.h"

#include "menus/app_actions.h"
#include "menus/btn_fx.h"
#include "menus/level_load_fade.h"
#include "menus/main_menu_vantor.h"
#include "menus/mouse_unlock.h"
#include "menus/pause_menu.h"
#include "menus/policy_menu.h"
#include "menus/set_volume.h"

namespace fp::menus {

// A new menu component needs its own line here and its header included above, because the template
// is given the class itself.
void RegisterMenus(Registry& r) {
  r.Add<MainMenuVantor>();
  r.Add<ApplicationManager>();
  r.Add<MoreGames>();
  r.Add<PrivacyPolicy>();
  r.Add<btnFX>();
  r.Add<mouseUnlock>();
  r.Add<PauseMenu>();
  r.Add<LevelLoadFade>();
  r.Add<PolicyMenu>();
  r.Add<SetVolume>();
}

}  // namespace fp::menus
