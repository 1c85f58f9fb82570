/*
 * Turns a press of Use into a PickUpItem message, sent upwards from the object in view with the
 * player object as its argument.
 */
#include "kit/use_action.h"

#include "kit/player_camera.h"
#include "kit/view_ray.h"

namespace fp::kit {

void UseAction::Describe(Describer<UseAction>& d) {
  d.Field("reach", &UseAction::reach).ReachesByView(kUsableTag, 2.0f, "reach");
}

void UseAction::OnFrame() {
  if (!Input::Pressed("Use")) return;
  RaycastHit hit;
  if (!CastViewRay(object(), reach, &hit)) return;
  // Only the nearest hit counts: something untagged in front blocks the use.
  if (!hit.object.CompareTag(kUsableTag)) return;
  const SceneObject player = GetComponent<PlayerCamera>()->player.get();
  hit.object.SendMessageUpwards("PickUpItem", Arg::Object(player));
}

}  // namespace fp::kit
