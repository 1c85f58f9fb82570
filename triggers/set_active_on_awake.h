#pragma once
// Gives its own object an active flag when it starts. An object authored inactive
// with `active` false hides itself again the first time something activates it;
// later activations stay, since an object starts only once.
#include "platform/platform.h"

namespace fp::triggers {

class setActiveOnAwake : public Behaviour {
 public:
  static constexpr const char* kTypeName = "setActiveOnAwake";
  static void Describe(Describer<setActiveOnAwake>& d);
  bool active = false;
  void OnStart() override;
};

}  // namespace fp::triggers
