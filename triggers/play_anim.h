#pragma once
// Sets the game running again when its object starts: the time scale is global and
// outlives scene loads, so a level carrying this runs even if the scene before it
// left the game frozen.
#include "platform/platform.h"

namespace fp::triggers {

class PlayAnim : public Behaviour {
 public:
  static constexpr const char* kTypeName = "PlayAnim";
  static void Describe(Describer<PlayAnim>&) {}
  void OnStart() override { Time::SetScale(1); }
};

}  // namespace fp::triggers
