/*
 * Flips a flag and starts the clip on each use; the flag does not gate the sound, so a second use
 * never stops the radio.
 */
#include "interaction/radio.h"

#include "interaction/prop_toggle.h"

namespace fp::interaction {

void Radio::Describe(Describer<Radio>& d) {
  d.Field("myFx", &Radio::myFx)
      .Field("radioSound", &Radio::radioSound)
      .Field("play", &Radio::play)
      .Op("ChangeRadioState", &Radio::ChangeRadioState);

  d.Needs({"myFx"}, "the radio never plays").UsedThroughTag("Radio", "ChangeRadioState");
}

void Radio::ChangeRadioState() { FlipAndPlay(play, myFx, radioSound); }

}  // namespace fp::interaction
