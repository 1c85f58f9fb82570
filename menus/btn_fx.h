#pragma once
// Menu button sounds: bound to a button's pointer-enter and click in the scene.
#include "platform/platform.h"

namespace fp::menus {

class btnFX : public Behaviour {  // NOLINT: the authored class name
 public:
  static constexpr const char* kTypeName = "btnFX";
  static void Describe(Describer<btnFX>& d);

  Ref<AudioSource> myFx;
  AudioClip hoverFx;
  AudioClip clickFx;

  // One-shots, so pointing at a button and pressing it at once overlap on `myFx`.
  void HoverSound();
  void ClickSound();
};

}  // namespace fp::menus
