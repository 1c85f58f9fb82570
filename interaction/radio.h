#pragma once
// A radio: every use plays its clip once more, over earlier plays.
#include "platform/platform.h"

namespace fp::interaction {

class Radio : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Radio";
  static void Describe(Describer<Radio>& d);

  Ref<AudioSource> myFx;
  AudioClip radioSound;
  bool play = false;  ///< flipped on every use; nothing reads it

  void ChangeRadioState();
};

}  // namespace fp::interaction
