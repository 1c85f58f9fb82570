#pragma once
// On a usable thing with a trigger volume: shows the hand icon while the player body
// is inside the volume.
#include "platform/platform.h"

namespace fp::interaction {

class ShowUseIcon : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ShowUseIcon";
  static void Describe(Describer<ShowUseIcon>& d);

  ObjectRef handIconObject;

  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerLeave(Collider& other) override;
};

}  // namespace fp::interaction
