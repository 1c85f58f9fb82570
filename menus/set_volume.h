#pragma once
// The music-volume slider: shows the stored volume and, bound to the slider's
// value-changed event, stores and applies each new value.
#include "platform/platform.h"

namespace fp::menus {

class SetVolume : public Behaviour {
 public:
  static constexpr const char* kTypeName = "SetVolume";
  static void Describe(Describer<SetVolume>& d);

  Ref<Slider> slider;

  void OnStart() override { Start(); }

  /// Moves the slider to the stored volume (0.75 before the player first moved it).
  /// The slider notifies only on a change, so an equal value stores and applies nothing.
  void Start();
  /// Stores `sliderValue` under "MusicVolume" and makes it the listener volume
  /// (0 silent, 1 full), without conversion.
  void SetLevel(float sliderValue);
};

}  // namespace fp::menus
