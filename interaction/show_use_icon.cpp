/*
 * Switches the icon as the player's body enters and leaves the trigger volume.
 */
#include "interaction/show_use_icon.h"

namespace fp::interaction {

void ShowUseIcon::Describe(Describer<ShowUseIcon>& d) {
  d.Field("handIconObject", &ShowUseIcon::handIconObject);

  d.Needs({"handIconObject"}, "the hand icon is never shown");
}

// An icon left active in the level would otherwise show before the player had come near.
void ShowUseIcon::OnStart() { handIconObject->SetActive(false); }

void ShowUseIcon::OnTriggerEnter(Collider& other) {
  if (other.object().CompareTag("Player")) handIconObject->SetActive(true);
}

void ShowUseIcon::OnTriggerLeave(Collider& other) {
  if (other.object().CompareTag("Player")) handIconObject->SetActive(false);
}

}  // namespace fp::interaction
