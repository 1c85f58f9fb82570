#pragma once
// The game's sound through OpenAL: after each frame the front end hands over the
// runtime's audio record, and this plays it. The listener sits on the main camera
// with the game's global volume; each sound keeps its source's volume, pitch, spatial
// blend and distances, and follows its source while it moves.
//
// Two outputs: the sound device (a window), or a loopback device that mixes only when
// asked, so that tests hear exactly the frames they play, with no sound card.
#include <AL/al.h>
#include <AL/alc.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_view.h"
#include "sound/clip_library.h"

namespace fp::sound {

class SoundOutput {
 public:
  using Warn = ClipLibrary::Warn;

  /// Plays on the default sound device. Without one, everything is silent and `warn`
  /// says so once; the game plays on.
  static std::unique_ptr<SoundOutput> OpenDevice(const std::filesystem::path& soundsDir, Warn warn);
  /// Mixes into memory when Render is called (48 kHz stereo unless told). Null, with a
  /// warning, when OpenAL has no loopback device.
  static std::unique_ptr<SoundOutput> OpenLoopback(const std::filesystem::path& soundsDir,
                                                   Warn warn, int sampleRate = 48000);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  /// Plays what one frame (or several) recorded.
  void Apply(const engine::AudioFrame& frame);
  /// Loopback only: mixes the next `seconds` of sound as interleaved stereo samples
  /// (left, right) in -1..1. Fractions of a sample carry over to the next call.
  std::vector<float> Render(double seconds);

  bool silent() const { return context_ == nullptr; }
  int sampleRate() const { return sampleRate_; }
  /// Sounds playing now (a sound of spatial blend between 0 and 1 counts once).
  std::size_t playing() const { return voices_.size(); }

 private:
  /// One sound: a flat part heard alike everywhere and a positional part, mixed by
  /// the spatial blend; either may be absent.
  struct Voice {
    engine::SoundSourceKey source = 0;
    bool own = false;
    ALuint flat = 0, positional = 0;
    Vec3 position{0.0f};
  };

  SoundOutput(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate,
              const std::filesystem::path& soundsDir, Warn warn);
  void Start(const engine::SoundStart& sound);
  void Place(const Voice& voice) const;
  static void Release(Voice& voice);
  static bool Finished(const Voice& voice);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  int sampleRate_ = 0;
  double sampleCarry_ = 0;
  std::unique_ptr<ClipLibrary> clips_;  ///< its buffers go before the context
  std::vector<Voice> voices_;
  Vec3 listenerPosition_{0.0f};
  Quat listenerRotation_{1, 0, 0, 0};
};

}  // namespace fp::sound
