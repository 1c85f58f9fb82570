#pragma once
// Pickups the player takes with the use action ("PickUpItem"): a named key for the
// locked doors, or one of the end door's three tools. Before going they hand the kit's
// decals and arrows stuck in them back to the level, so those outlive the pickup.
#include <string>

#include "kit/player.h"
#include "platform/platform.h"

namespace fp::interaction {

// The family's shared fields, start and hand-back; each member records its own way.
class UsablePickup : public Behaviour {
 public:
  void OnStart() override;

  template <class D>
  static void DescribeBase(D& d) {
    d.Field("removeOnUse", &UsablePickup::removeOnUse)
        .Field("pickupSound", &UsablePickup::pickupSound)
        .Field("itemName", &UsablePickup::itemName);
  }

 protected:
  SceneObject myTransform;    ///< own object, taken on start
  Ref<kit::Player> m_Player;  ///< whose inventory the pickup fills

 public:
  bool removeOnUse = true;  ///< not read: every pickup goes when taken
  AudioClip pickupSound;    ///< heard where the pickup was
  std::string itemName;     ///< key name, or "hammer", "battery" or "key"

 protected:
  void PlayPickupSound() const;
  void FreePooledObjects();
};

/// Adds the key `itemName` to the player's keys.
class KeyPickup : public UsablePickup {
 public:
  static constexpr const char* kTypeName = "KeyPickup";
  static void Describe(Describer<KeyPickup>& d);
  /// `user` is the player's object, sent by the use action; not read.
  void PickUpItem(SceneObject user);
};

/// Raises the tool flag named by `itemName`; any other name records nothing.
class ObjectiveItem : public UsablePickup {
 public:
  static constexpr const char* kTypeName = "ObjectiveItem";
  static void Describe(Describer<ObjectiveItem>& d);
  /// `user` is the player's object, sent by the use action; not read.
  void PickUpItem(SceneObject user);
};

}  // namespace fp::interaction
