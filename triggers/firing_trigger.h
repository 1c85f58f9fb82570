#pragma once
// What sets a trigger volume off. Most triggers of the levels differ only in which
// bodies they answer to and whether the player must hold "Use" while inside; this base
// gives each one the single trigger hook that matches and calls its Fire().
//
//   class NewTrigger3 : public FiringTrigger<NewTrigger3> {
//    public:
//     static constexpr FiresOn kFiresOn = FiresOn::AnyBodyEnters;
//     ...
//    private:
//     friend FiringTrigger<NewTrigger3>;
//     void Fire();
//   };
//
// Only the hook of the chosen kind exists for the frame loop: the other one is
// constrained away, so an enter trigger is never called every physics step.
#include "platform/platform.h"

namespace fp::triggers {

enum class FiresOn {
  PlayerEnters,     ///< a body tagged exactly "Player" enters the volume
  AnyBodyEnters,    ///< any body enters; no tag is read
  PlayerHoldsUse,   ///< every physics step: "Use" held and the body inside is the player
  AnyBodyHoldsUse,  ///< every physics step: "Use" held while any body is inside
};

inline bool IsPlayer(const Collider& body) { return body.object().CompareTag("Player"); }

template <class Self>
class FiringTrigger : public Behaviour {
 public:
  // The hooks are templates defaulted to Self so that their constraints are checked
  // when the frame loop looks for them, once Self is complete, not while Self is still
  // being declared.
  template <class S = Self>
  requires(S::kFiresOn == FiresOn::PlayerEnters ||
           S::kFiresOn == FiresOn::AnyBodyEnters) void OnTriggerEnter(Collider& other) {
    if (Self::kFiresOn == FiresOn::PlayerEnters && !IsPlayer(other)) return;
    static_cast<Self*>(this)->Fire();
  }

  template <class S = Self>
  requires(S::kFiresOn == FiresOn::PlayerHoldsUse ||
           S::kFiresOn == FiresOn::AnyBodyHoldsUse) void OnTriggerStay(Collider& other) {
    // The button is read first: standing inside without "Use" reads no tag at all.
    if (!Input::Held("Use")) return;
    if (Self::kFiresOn == FiresOn::PlayerHoldsUse && !IsPlayer(other)) return;
    static_cast<Self*>(this)->Fire();
  }
};

}  // namespace fp::triggers
