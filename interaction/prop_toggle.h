#pragma once
// The pattern the toggled props share: each use flips the prop's state and plays its
// clip once, over any earlier play that is still sounding.
#include "platform/platform.h"

namespace fp::interaction {

inline void FlipAndPlay(bool& state, const Ref<AudioSource>& fx, const AudioClip& clip) {
  state = !state;
  fx->PlayOneShot(clip);
}

}  // namespace fp::interaction
