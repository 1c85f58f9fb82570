/*
 * Adds the folder's component classes to the given registry. UsablePickup has no line of its own
 * because it is only a base: KeyPickup and ObjectiveItem take in its fields through Inherit.
 */
#include "interaction/register_interaction.h"

#include "interaction/door_script.h"
#include "interaction/drawer.h"
#include "interaction/drawer_script.h"
#include "interaction/end_door.h"
#include "interaction/interaction_script.h"
#include "interaction/radio.h"
#include "interaction/show_use_icon.h"
#include "interaction/usable_pickups.h"

namespace fp::interaction {

void RegisterInteraction(Registry& r) {
  r.Add<InteractionScript>();
  r.Add<ShowUseIcon>();
  r.Add<DoorScript>();
  r.Add<Drawer>();
  r.Add<DrawerScript>();
  r.Add<Radio>();
  r.Add<KeyPickup>();
  r.Add<ObjectiveItem>();
  r.Add<EndDoor>();
}

}  // namespace fp::interaction
