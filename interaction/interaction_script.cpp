#include "interaction/interaction_script.h"

#include "interaction/door_script.h"
#include "interaction/drawer.h"
#include "interaction/radio.h"

namespace fp::interaction {

namespace {
bool IsProp(const SceneObject& o) {
  return o.CompareTag("Door") || o.CompareTag("Drawer") || o.CompareTag("Radio");
}
}  // namespace

void InteractionScript::Describe(Describer<InteractionScript>& d) {
  d.Field("handIconObject", &InteractionScript::handIconObject)
      .Field("Crosshair", &InteractionScript::Crosshair);

  d.Needs({"handIconObject", "Crosshair"},
          "the crosshair interaction stops there: doors, drawers and radios can't be used")
      .ReachesPropsByView(kUseReach);
}

void InteractionScript::OnFrame() {
  RaycastHit hit;
  if (!Physics::Raycast(object().Position(), object().Forward(), kUseReach, &hit)) {
    handIconObject->SetActive(false);
    Crosshair->SetActive(true);
    looking = false;
    return;
  }
  // A plain wall leaves the icon as the last prop left it, until the ray hits nothing.
  if (IsProp(hit.object)) {
    handIconObject->SetActive(true);
    Crosshair->SetActive(false);
    looking = true;
  }
  if (!Input::Pressed("Use")) return;
  // The prop's behaviour sits beside its collider; one missing is a fault of the level.
  const SceneObject prop = hit.collider->object();
  if (hit.object.CompareTag("Door")) prop.GetComponent<DoorScript>()->ChangeDoorState();
  if (hit.object.CompareTag("Drawer")) prop.GetComponent<Drawer>()->changeState();
  if (hit.object.CompareTag("Radio")) prop.GetComponent<Radio>()->ChangeRadioState();
}

}  // namespace fp::interaction
