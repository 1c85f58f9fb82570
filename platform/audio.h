#pragma once
// Audio: sources on scene objects, sounds at a point, the global listener volume.
// Headless, a sound is an event in the trace.
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/maths.h"

namespace fp {

class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";
  static void Describe(Describer<AudioSource>& d);

  AudioClip clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnWake = false;
  float spatialBlend = 0.0f;   ///< 0 heard alike everywhere, 1 fully positional
  float pitch = 1.0f;          ///< playback speed factor
  float minDistance = 1.0f;    ///< scene units within which the volume is full
  float maxDistance = 500.0f;  ///< scene units beyond which it no longer fades

  /// Plays `clip` once over whatever the source plays, at `volumeScale` × volume.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  /// Plays the source's own clip from its start.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }

 private:
  bool playing_ = false;
};

namespace Audio {
/// Plays `clip` once at a world position on a temporary source that outlives the caller.
void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1.0f);
float ListenerVolume();
void SetListenerVolume(float volume);
}  // namespace Audio

}  // namespace fp
