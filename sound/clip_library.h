#pragma once
// The clip files of a build: clip NAME is the file sounds/NAME.ogg beside the build
// manifest, decoded once into an OpenAL buffer. Positional sounds need one channel,
// so a stereo file is also kept mixed down to mono for them.
#include <AL/al.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace fp::sound {

class ClipLibrary {
 public:
  using Warn = std::function<void(const std::string&)>;
  /// `soundsDir` holds NAME.ogg; each clip that has no usable file is named once
  /// through `warn` and plays silent.
  ClipLibrary(std::filesystem::path soundsDir, Warn warn);
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  /// The buffer of a clip, or 0 when it has no usable file. Call with a current context.
  ALuint Buffer(const std::string& clip, bool mono);

  /// Where the file of a clip is looked for.
  std::filesystem::path FileOf(const std::string& clip) const;

 private:
  struct Decoded {
    ALuint asIs = 0;  ///< the file's own channels
    ALuint mono = 0;  ///< same as asIs for a mono file
  };
  const Decoded& Load(const std::string& clip);

  std::filesystem::path dir_;
  Warn warn_;
  std::map<std::string, Decoded> clips_;
};

}  // namespace fp::sound
