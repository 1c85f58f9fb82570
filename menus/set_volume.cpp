/*
 * Start reads the stored volume into the slider, and SetLevel passes a moved value on to the
 * settings and the listener.
 */
#include "menus/set_volume.h"

namespace fp::menus {

namespace {
// Start and SetLevel share this key; changing it leaves volumes already stored unread.
constexpr const char* kVolumeKey = "MusicVolume";
constexpr float kVolumeWhenNoneStored = 0.75f;
}  // namespace

void SetVolume::Describe(Describer<SetVolume>& d) {
  d.Field("slider", &SetVolume::slider)
      .Op("Start", &SetVolume::Start)
      .Op("SetLevel", &SetVolume::SetLevel);

  d.Needs({"slider"}, "the slider never shows the stored volume");
}

void SetVolume::Start() { slider->SetValue(Settings::GetFloat(kVolumeKey, kVolumeWhenNoneStored)); }

void SetVolume::SetLevel(float sliderValue) {
  Settings::SetFloat(kVolumeKey, sliderValue);
  Audio::SetListenerVolume(sliderValue);
}

}  // namespace fp::menus
