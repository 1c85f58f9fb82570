#pragma once
// Look-to-collect pickups: on the player's view camera, they take items of their tag
// that the player looks at from up to 5 units away with "Use" held, instead of
// walking into them. A hand icon shows while the view rests on such an item. The
// item goes in the frame the look and the held button meet: no delay, no collider.
#include "platform/platform.h"

namespace fp::missions {

/// Scene units the view reaches; longer than the 3 of the "Use" interaction.
inline constexpr float kLookReach = 5.0f;

// A member supplies kTakenTag, its sound field and `const AudioClip& sound() const`.
template <class Self>
class LookToCollect : public Behaviour {
 public:
  CallList onDie;            ///< run once per item taken
  ObjectRef handIconObject;  ///< the overlay's hand icon

  void OnFrame() override {
    RaycastHit hit;
    // The hit object is the rigid body's, if the collider belongs to one: that whole
    // object is the item whose tag counts and which is removed.
    if (!Physics::Raycast(object().Position(), object().Forward(), kLookReach, &hit) ||
        !hit.object.CompareTag(Self::kTakenTag)) {
      handIconObject->SetActive(false);
      looking = false;
      return;
    }
    handIconObject->SetActive(true);
    looking = true;
    if (!Input::Held("Use")) return;
    // Heard at the camera, not at the item.
    Audio::PlayClipAtPoint(self().sound(), object().Position());
    Destroy(hit.object);
    handIconObject->SetActive(false);
    onDie.Run();
  }

 protected:
  bool looking = false;  ///< whether the view rests on an item of the tag; nothing reads it

  /// Registers the member's fields in their authored order, its sound field second.
  template <class D>
  static void DescribePickup(D& d, const char* soundName, AudioClip Self::*sound) {
    d.Field("onDie", &Self::onDie)
        .Field(soundName, sound)
        .PrivateField("looking", &Self::looking)
        .Field("handIconObject", &Self::handIconObject);
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

/// Takes fuses.
class FuseRaycast : public LookToCollect<FuseRaycast> {
 public:
  static constexpr const char* kTypeName = "FuseRaycast";
  static constexpr const char* kTakenTag = "Fuse";
  static void Describe(Describer<FuseRaycast>& d);

  AudioClip fuseSound;
  const AudioClip& sound() const { return fuseSound; }
};

/// Takes generic objective items.
class MissionRaycast : public LookToCollect<MissionRaycast> {
 public:
  static constexpr const char* kTypeName = "MissionRaycast";
  static constexpr const char* kTakenTag = "Objective";
  static void Describe(Describer<MissionRaycast>& d);

  AudioClip objSound;
  const AudioClip& sound() const { return objSound; }
};

/// Takes generic objective items, exactly as MissionRaycast does.
class ObjectiveScript : public LookToCollect<ObjectiveScript> {
 public:
  static constexpr const char* kTypeName = "ObjectiveScript";
  static constexpr const char* kTakenTag = "Objective";
  static void Describe(Describer<ObjectiveScript>& d);

  AudioClip objSound;
  const AudioClip& sound() const { return objSound; }
};

}  // namespace fp::missions
