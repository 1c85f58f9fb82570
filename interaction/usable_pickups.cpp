/*
 * Records a taken key or tool on the player, plays its sound, frees what is stuck to the pickup
 * and destroys it. OnStart has to run first, as it finds the player and the object the other
 * methods use. FreePooledObjects has to come before Destroy, which would take the children along.
 */
#include "interaction/usable_pickups.h"

#include "kit/player_camera.h"
#include "kit/pool.h"
#include "kit/walker.h"

namespace fp::interaction {

namespace {
// How the pickup sound is heard: fully positional, full volume within 1 unit.
constexpr float kPickupVolume = 0.75f;
constexpr float kPickupSpatialBlend = 1.0f;
constexpr float kPickupPitch = 1.0f;
constexpr float kPickupMinDistance = 1.0f;
constexpr float kPickupMaxDistance = 500.0f;
}  // namespace

void UsablePickup::OnStart() {
  myTransform = object();
  m_Player = &kit::FindPlayer();
  // The pickup never blocks the player's body.
  Physics::IgnoreCollision(*GetComponent<Collider>(), *m_Player->walker()->capsule());
}

// Played at a position rather than from a source on the pickup, which is destroyed in the same
// call.
void UsablePickup::PlayPickupSound() const {
  kit::PlayClipAtPosition(pickupSound, myTransform.Position(), kPickupVolume, kPickupSpatialBlend,
                          kPickupPitch, kPickupMinDistance, kPickupMaxDistance);
}

void UsablePickup::FreePooledObjects() {
  for (const Ref<kit::ImpactDecal>& decal :
       object().GetComponentsInChildren<kit::ImpactDecal>(true))
    kit::ReturnToPool(decal->pooledParent.get());
  for (const Ref<kit::Arrow>& arrow : object().GetComponentsInChildren<kit::Arrow>(true)) {
    const SceneObject a = arrow->object();
    // Without a parent the arrow is no longer destroyed with the pickup; the next lines make its
    // body move under physics and its box solid again.
    a.SetParent(SceneObject());
    arrow->body()->SetKinematic(false);
    arrow->box()->SetTrigger(false);
    a.SetTag("Usable");  // the player can pick it up again
    arrow->falling = true;
  }
}

void KeyPickup::Describe(Describer<KeyPickup>& d) {
  d.Inherit<UsablePickup>()
      .Op("PickUpItem", &KeyPickup::PickUpItem)
      .Message("FreePooledObjects", &KeyPickup::FreePooledObjects);

  d.NeedsComponent("Collider", "the pickup can never be used")
      .FindsPlayer("taking it fails at once and the key is never added");
}

void KeyPickup::PickUpItem(SceneObject) {
  m_Player->addKey(itemName);
  PlayPickupSound();
  FreePooledObjects();
  Destroy(object());
}

void ObjectiveItem::Describe(Describer<ObjectiveItem>& d) {
  d.Inherit<UsablePickup>()
      .Op("PickUpItem", &ObjectiveItem::PickUpItem)
      .Message("FreePooledObjects", &ObjectiveItem::FreePooledObjects);

  d.NeedsComponent("Collider", "the pickup can never be used")
      .FindsPlayer("taking it records no item");
}

void ObjectiveItem::PickUpItem(SceneObject) {
  FreePooledObjects();
  PlayPickupSound();
  // The object lingers to the end of the frame, so the flag below is still recorded.
  Destroy(object());
  // The match is exact: "Hammer" raises no flag, yet the pickup is still gone.
  if (itemName == "hammer") m_Player->hasHammer = true;
  if (itemName == "battery") m_Player->hasBattery = true;
  if (itemName == "key") m_Player->hasKey = true;
}

}  // namespace fp::interaction
