/*
 * Turns clip names into OpenAL buffers on first request and keeps them until the library is
 * destroyed. Buffer goes through Load, which checks the name, finds and decodes the file, and
 * fills one map entry with two handles. Failures stay in the map as well, so a bad clip is neither
 * tried nor warned about again. The map owns the buffers, so the destructor also needs their
 * context current.
 */
#include "sound/clip_library.h"

#include <fmt/format.h>

#include <cstdlib>
#include <vector>

#include "engine/clip_files.h"

// The decoder's code is in libstb; the header alone would compile a second copy in.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace fp::sound {

namespace {

ALuint MakeBuffer(const short* pcm, int frames, int channels, int rate) {
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // A frame holds one sample per channel: 1000 stereo frames are 1000 * 2 * 2 = 4000 bytes. OpenAL
  // copies them, so the caller may free pcm afterwards.
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
               static_cast<ALsizei>(frames * channels * sizeof(short)), rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

std::vector<short> MixDown(const short* pcm, int frames, int channels) {
  std::vector<short> mono(frames);
  for (int i = 0; i < frames; ++i) {
    // Summing in int keeps two loud samples from overflowing: 32767 + 32767 = 65534, halved to
    // 32767.
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += pcm[i * channels + c];
    mono[i] = static_cast<short>(sum / channels);
  }
  return mono;
}

}  // namespace

ClipLibrary::ClipLibrary(std::filesystem::path soundsDir, Warn warn)
    : dir_(std::move(soundsDir)), warn_(std::move(warn)) {}

ClipLibrary::~ClipLibrary() {
  for (auto& [name, d] : clips_) {
    // A mono file has one buffer under both handles, which must be deleted once.
    if (d.mono && d.mono != d.asIs) alDeleteBuffers(1, &d.mono);
    if (d.asIs) alDeleteBuffers(1, &d.asIs);
  }
}

std::filesystem::path ClipLibrary::FileOf(const std::string& clip) const {
  return engine::ClipFileIn(dir_, clip);
}

ALuint ClipLibrary::Buffer(const std::string& clip, bool mono) {
  const Decoded& d = Load(clip);
  return mono ? d.mono : d.asIs;
}

const ClipLibrary::Decoded& ClipLibrary::Load(const std::string& clip) {
  // The entry goes in with both handles 0 before any check, so each early return below leaves a
  // silent clip. Map references stay valid as more clips are added.
  auto [it, fresh] = clips_.try_emplace(clip);
  if (!fresh) return it->second;
  Decoded& d = it->second;
  // A clip name is scene data: it may name a file of the sounds folder, nothing else.
  if (!engine::IsPlainClipName(clip)) {
    warn_(fmt::format("sound: clip '{}' is not a plain name of {}; it plays silent", clip,
                      dir_.string()));
    return d;
  }
  const std::filesystem::path file = FileOf(clip);
  // With an error code, a failing file query counts as no file instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    warn_(fmt::format("sound: no file for clip '{}' ({}); it plays silent", clip, file.string()));
    return d;
  }
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &pcm);
  if (frames <= 0 || !pcm || channels < 1 || channels > 2) {
    std::free(pcm);
    warn_(
        fmt::format("sound: {} is not a readable mono or stereo Ogg Vorbis file; clip '{}' plays "
                    "silent",
                    file.string(), clip));
    return d;
  }
  d.asIs = MakeBuffer(pcm, frames, channels, rate);
  if (channels == 1) {
    d.mono = d.asIs;
  } else {
    const std::vector<short> mono = MixDown(pcm, frames, channels);
    d.mono = MakeBuffer(mono.data(), frames, 1, rate);
  }
  std::free(pcm);
  if (!d.asIs || !d.mono)
    warn_(fmt::format("sound: {} could not be loaded for playing; clip '{}' plays silent",
                      file.string(), clip));
  return d;
}

}  // namespace fp::sound
