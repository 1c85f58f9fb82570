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
// Only the hook of the chosen kind does anything: an enter trigger reads neither the
// button nor a tag while a body stays inside.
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
  // Self is complete only when these bodies are compiled, so they can read its kind.
  void OnTriggerEnter(Collider& other) override {
    if constexpr (Enters()) {
      if (Self::kFiresOn == FiresOn::PlayerEnters && !IsPlayer(other)) return;
      static_cast<Self*>(this)->Fire();
    }
  }

  void OnTriggerStay(Collider& other) override {
    if constexpr (!Enters()) {
      // The button is read first: standing inside without "Use" reads no tag at all.
      if (!Input::Held("Use")) return;
      if (Self::kFiresOn == FiresOn::PlayerHoldsUse && !IsPlayer(other)) return;
      static_cast<Self*>(this)->Fire();
    }
  }

 private:
  static constexpr bool Enters() {
    return Self::kFiresOn == FiresOn::PlayerEnters || Self::kFiresOn == FiresOn::AnyBodyEnters;
  }
};

}  // namespace fp::triggers
