#pragma once
// The player's legs: walks the player object with the movement axes, along the way
// the object faces, and lets it fall under gravity. Its capsule collider is the
// player's body collider.
#include "platform/platform.h"

namespace fp::kit {

class Walker : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Walker";
  static void Describe(Describer<Walker>& d);

  float speed = 5.0f;     ///< walking speed at full axis, scene units per second
  float gravity = 9.81f;  ///< downward acceleration while airborne, scene units per s²

  void OnStart() override;
  void OnFrame() override;

  /// The player's body collider (the capsule on the walker's object).
  Ref<CapsuleCollider> capsule() const;

 private:
  Ref<CharacterController> m_Controller;
  float m_FallSpeed = 0;  ///< scene units per second, downward positive
};

}  // namespace fp::kit
