#pragma once
// What every collectible does: the player standing in its trigger volume with "Use"
// held takes it. Taking switches the volume off (so it can't be taken twice), plays
// the item's sound where it stands, runs `onDie` (which raises a mission tally) and
// destroys the item after the member's delay. Until then the item keeps its tag, so
// a mission counter still counts it.
//
// A member supplies its sound field, `const AudioClip& sound() const` and
// kDelaySeconds (scaled seconds between taking and destruction), and may hide
// PlayTakenAnimation() to animate the item as it is taken.
#include "platform/platform.h"

namespace fp::missions {

template <class Self>
class Collectible : public Behaviour {
 public:
  CallList onDie;  ///< run once, when the item is taken

  void OnStart() override {
    // The first collider is expected to be the trigger volume itself.
    m_Collider = GetComponent<Collider>();
  }

  void OnTriggerStay(Collider& other) override {
    if (!Input::Held("Use")) return;
    if (!other.object().CompareTag("Player")) return;
    // Off first: even if a later step stops for a missing reference, the item is
    // not taken again.
    m_Collider->SetEnabled(false);
    self().PlayTakenAnimation();
    StartSequence("waitForAnim");
    Audio::PlayClipAtPoint(self().sound(), object().Position());
    onDie.Run();
  }

 protected:
  Ref<Collider> m_Collider;

  void PlayTakenAnimation() {}

  Sequence waitForAnim() {
    co_await WaitSeconds(Self::kDelaySeconds);
    Destroy(object());
  }

  /// Registers the member's fields in their authored order, its sound field second.
  template <class D>
  static void DescribeItem(D& d, const char* soundName, AudioClip Self::*sound) {
    d.Field("onDie", &Self::onDie).Field(soundName, sound);
    if constexpr (requires { &Self::animator; }) d.Field("animator", &Self::animator);
    d.PrivateField("m_Collider", &Self::m_Collider).Sequence("waitForAnim", &Self::waitForAnim);
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace fp::missions
