/*
 * Plays the frame records of the runtime as OpenAL sources, on a sound device or into memory.
 * Apply ends, moves and starts voices; Start splits each sound into a flat and a positional
 * source, and Place puts the positional one where the listener hears it. Voices hold bare source
 * handles, where 0 means absent, and a voice with both at 0 is dropped. Without a context the
 * output is silent and makes no OpenAL calls.
 */
#include "sound/sound_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#if __has_include(<AL/alext.h>)
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#endif

namespace fp::sound {

namespace {

/// Level data may hold any number; OpenAL refuses some and NaN means nothing.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Sets a source up without starting it, so that the caller can place it and start both parts of a
// sound together.
ALuint MakeSource(ALuint buffer, float gain, float pitch, bool loop) {
  ALuint source = 0;
  alGenSources(1, &source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, pitch);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Positions are given as seen from the listener, which stays at the origin.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  // At the listener itself, distance takes nothing from the gain. Flat parts stay here; Place
  // moves positional ones.
  alSource3f(source, AL_POSITION, 0, 0, 0);
  return source;
}

}  // namespace

SoundOutput::SoundOutput(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate,
                         const std::filesystem::path& soundsDir, Warn warn)
    : device_(device),
      context_(context),
      loopback_(loopback),
      sampleRate_(sampleRate),
      clips_(std::make_unique<ClipLibrary>(soundsDir, std::move(warn))) {
  if (!context_) return;
  alcMakeContextCurrent(context_);
  // Full volume within the minimum distance, falling as min/distance beyond it, and no
  // further past the maximum distance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

std::unique_ptr<SoundOutput> SoundOutput::OpenDevice(const std::filesystem::path& soundsDir,
                                                     Warn warn) {
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  // The constructor receives both a device and a context or neither, so the destructor has to test
  // only the context.
  if (!context) {
    warn("sound: no sound device could be opened; the game plays silent");
    if (device) alcCloseDevice(device);
    device = nullptr;
  }
  ALCint rate = 0;
  if (device) alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  return std::unique_ptr<SoundOutput>(
      new SoundOutput(device, context, false, rate, soundsDir, std::move(warn)));
}

std::unique_ptr<SoundOutput> SoundOutput::OpenLoopback(const std::filesystem::path& soundsDir,
                                                       Warn warn, int sampleRate) {
#ifdef ALC_SOFT_loopback
  // The extension must be present before its functions are called. Any failure in this block ends
  // in the warning and a null result, with an opened device closed again.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device &&
        alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              sampleRate,
#ifdef ALC_HRTF_SOFT
                              ALC_HRTF_SOFT,
                              ALC_FALSE,
#endif
                              0};
      if (ALCcontext* context = alcCreateContext(device, attrs))
        return std::unique_ptr<SoundOutput>(
            new SoundOutput(device, context, true, sampleRate, soundsDir, std::move(warn)));
    }
    if (device) alcCloseDevice(device);
  }
#endif
  (void)soundsDir;
  (void)sampleRate;
  warn("sound: this OpenAL has no loopback device (ALC_SOFT_loopback)");
  return nullptr;
}

// Order matters: OpenAL refuses to delete a buffer that a source still uses, so sources go first.
// The library is reset by hand because members are destroyed only after this body, when the
// context would be gone.
SoundOutput::~SoundOutput() {
  if (!context_) return;
  alcMakeContextCurrent(context_);
  for (Voice& v : voices_) Release(v);
  voices_.clear();
  clips_.reset();  // buffers go while their context is current
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

// Sets the handles to 0 so that releasing twice does no harm and Apply can recognise the dead
// voice. It does not remove the voice from voices_.
void SoundOutput::Release(Voice& v) {
  for (ALuint* s : {&v.flat, &v.positional}) {
    if (!*s) continue;
    alSourceStop(*s);
    alDeleteSources(1, s);
    *s = 0;
  }
}

// A voice is finished when no part of it is still going. A looping source does not stop by itself,
// so it stays until a SoundEnd matches it.
bool SoundOutput::Finished(const Voice& v) {
  for (ALuint s : {v.flat, v.positional}) {
    if (!s) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return false;
  }
  return true;
}

void SoundOutput::Place(const Voice& v) const {
  if (!v.positional) return;
  // Engine space: forward +z, right +x, up +y. OpenAL's listener looks down -z.
  const Vec3 seen = glm::conjugate(listenerRotation_) * (v.position - listenerPosition_);
  // The conjugate undoes the listener's rotation. For an unturned listener at the origin, a sound
  // at (2, 0, 5) is passed as (2, 0, -5): to the right and in front.
  alSource3f(v.positional, AL_POSITION, seen.x, seen.y, -seen.z);
}

void SoundOutput::Start(const engine::SoundStart& s) {
  const float volume = std::clamp(Finite(s.volume, 0.0f), 0.0f, 1.0f);
  const float blend = std::clamp(Finite(s.spatialBlend, 0.0f), 0.0f, 1.0f);
  const float pitch = std::clamp(Finite(s.pitch, 1.0f), 0.01f, 4.0f);
  // The minimum stays above 0 and the maximum never falls below it: a minimum of 800 with a
  // maximum of 500 gives 800 for both.
  const float minDistance = std::max(Finite(s.minDistance, 1.0f), 0.001f);
  const float maxDistance = std::max(Finite(s.maxDistance, 500.0f), minDistance);
  Voice v{s.source, s.own, 0, 0, s.position};
  // The blend shares the volume out: volume 0.8 with blend 0.25 gives a flat gain of 0.6 and a
  // positional gain of 0.2. At exactly 0 or 1 only one source is made.
  if (blend < 1.0f) {
    if (ALuint buffer = clips_->Buffer(s.clip, false))
      v.flat = MakeSource(buffer, volume * (1.0f - blend), pitch, s.loop);
  }
  if (blend > 0.0f) {
    // Asks for the mono buffer, as OpenAL does not position a stereo one.
    if (ALuint buffer = clips_->Buffer(s.clip, true)) {
      v.positional = MakeSource(buffer, volume * blend, pitch, s.loop);
      alSourcef(v.positional, AL_REFERENCE_DISTANCE, minDistance);
      alSourcef(v.positional, AL_MAX_DISTANCE, maxDistance);
      alSourcef(v.positional, AL_ROLLOFF_FACTOR, 1.0f);
    }
  }
  if (!v.flat && !v.positional) return;  // no usable file: warned once by the library
  // Placed before playing, so that the first samples already come from the right spot.
  Place(v);
  // Both parts start in the same call so that they stay in step.
  ALuint sources[2];
  ALsizei n = 0;
  if (v.flat) sources[n++] = v.flat;
  if (v.positional) sources[n++] = v.positional;
#ifdef __EMSCRIPTEN__
  // The browser's OpenAL (emscripten 3.1.6) loses the sources given to alSourcePlayv;
  // one by one in the same turn, both parts start at the same audio clock time.
  for (ALsizei i = 0; i < n; ++i) alSourcePlay(sources[i]);
#else
  alSourcePlayv(n, sources);
#endif
  voices_.push_back(v);
}

// Ends come before starts, so a source that stops one sound and starts another in the same record
// keeps the new one. The listener is updated before any voice is placed, because Place works from
// its pose.
void SoundOutput::Apply(const engine::AudioFrame& frame) {
  if (!context_) return;
  alcMakeContextCurrent(context_);
  for (const engine::SoundEnd& end : frame.ended) {
    // An end marked ownOnly leaves the source's other voices playing; without the mark, all voices
    // of that source go.
    for (Voice& v : voices_)
      if (v.source == end.source && (!end.ownOnly || v.own)) Release(v);
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.flat && !v.positional; });

  listenerPosition_ = frame.listenerPosition;
  listenerRotation_ = frame.listenerRotation;
  alListenerf(AL_GAIN, std::clamp(Finite(frame.listenerVolume, 1.0f), 0.0f, 1.0f));

  std::unordered_map<engine::SoundSourceKey, Vec3> at;
  for (const engine::SoundSourcePose& p : frame.sources) at[p.source] = p.position;
  // Each voice is placed again even if its source has not moved, because the listener may have. A
  // voice with source 0, or whose source is not in the record, keeps its last position.
  for (Voice& v : voices_) {
    if (auto it = at.find(v.source); v.source && it != at.end()) v.position = it->second;
    Place(v);
  }
  for (const engine::SoundStart& s : frame.started) Start(s);

  for (Voice& v : voices_)
    if (Finished(v)) Release(v);
  std::erase_if(voices_, [](const Voice& v) { return !v.flat && !v.positional; });
}

std::vector<float> SoundOutput::Render(double seconds) {
  // The part below one sample is kept for the next call, so that many short calls do not drift. At
  // 44100 Hz, 0.125 s is 5512.5 frames: the first call gives 5512 and the second 5513.
  const double exact = seconds * sampleRate_ + sampleCarry_;
  const long frames = std::max(0L, static_cast<long>(std::floor(exact)));
  sampleCarry_ = exact - static_cast<double>(frames);
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2, 0.0f);
  if (!loopback_ || !context_ || frames <= 0) return samples;  // a sound device mixes by itself
#ifdef ALC_SOFT_loopback
  alcMakeContextCurrent(context_);
  alcRenderSamplesSOFT(device_, samples.data(), static_cast<ALCsizei>(frames));
#endif
  return samples;
}

}  // namespace fp::sound
