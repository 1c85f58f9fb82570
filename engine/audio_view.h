#pragma once
// What the game sounds like, for a sound front end: the listener on the main camera,
// the sounds begun and ended since the front end last looked, and where the sounds
// that follow a scene object are now. The runtime only records; clip files, mixing
// and how long a clip lasts are the front end's business. Game code plays sounds
// through platform/audio.h and never sees this.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/maths.h"
#include "platform/object.h"

namespace fp {
class Component;
}  // namespace fp

namespace fp::engine {

class World;

/// Names an audio source for as long as it sounds; 0 for a clip played at a point,
/// which belongs to no source and cannot be stopped.
using SoundSourceKey = std::uint64_t;

/// One sound begun: an audio source's own clip, a one-shot over it, or a clip at a point.
struct SoundStart {
  SoundSourceKey source = 0;
  bool own = false;  ///< the source's own clip (a later Play restarts it), not a one-shot
  std::string clip;
  Vec3 position{0.0f};         ///< world position when it began
  float volume = 1.0f;         ///< 0..1, before the listener volume
  float spatialBlend = 0.0f;   ///< 0 heard alike everywhere, 1 fully positional
  float pitch = 1.0f;          ///< playback speed factor
  float minDistance = 1.0f;    ///< scene units within which the volume is full
  float maxDistance = 500.0f;  ///< scene units beyond which it no longer fades
  bool loop = false;
};

/// A source's sounds ended: stopped, silenced with its object, or gone with it.
struct SoundEnd {
  SoundSourceKey source = 0;
  bool ownOnly = false;  ///< only its own clip (restarted by Play); one-shots go on
};

/// Where a sounding source is now.
struct SoundSourcePose {
  SoundSourceKey source = 0;
  Vec3 position{0.0f};
};

/// Everything a front end applies after a frame, in this order: ends, then starts.
struct AudioFrame {
  Vec3 listenerPosition{0.0f};
  Quat listenerRotation{1, 0, 0, 0};  ///< forward is +z, right +x, up +y
  float listenerVolume = 1.0f;        ///< the game's global volume, 0..1
  std::vector<SoundEnd> ended;
  std::vector<SoundStart> started;
  std::vector<SoundSourcePose> sources;  ///< every source still sounding
};

/// The runtime's record of sounds. Recording is off until a front end listens, so a
/// headless run keeps nothing.
class AudioLog {
 public:
  void Listen(bool on);
  bool listening() const { return listening_; }

  /// `component` is the audio source playing it, or null for a clip at a point.
  void Begin(const Component* component, ObjectId object, SoundStart sound);
  /// Ends the sounds of one audio source (all of them, or its own clip only).
  void End(const Component* component, bool ownOnly);
  /// Ends the sounds of every audio source on an object (deactivated or destroyed).
  void EndObject(ObjectId object);
  /// Ends every source's sounds (the scene is replaced).
  void EndAll();

  /// What happened since the last call, with the listener on `camera` (or where it
  /// was, when there is no main camera), then starts afresh.
  AudioFrame Take(const World& world, ObjectId camera, float listenerVolume);

 private:
  struct Sounding {
    SoundSourceKey key;
    ObjectId object;
  };
  bool listening_ = false;
  SoundSourceKey nextKey_ = 1;
  std::unordered_map<const Component*, Sounding> sounding_;
  AudioFrame pending_;
  Vec3 listenerPosition_{0.0f};
  Quat listenerRotation_{1, 0, 0, 0};
};

}  // namespace fp::engine
