#pragma once
// Where a build keeps its sound clips: clip NAME is the file sounds/NAME.ogg beside
// the build manifest. Clip names come from scene files, so only a plain name (no
// folder, no leading dot) can name a file.
#include <filesystem>
#include <string>

namespace fp::engine {

struct Build;

inline bool IsPlainClipName(const std::string& clip) {
  return !clip.empty() && clip.front() != '.' && clip.find_first_of("/\\") == std::string::npos;
}

/// The folder of the build's clip files.
std::filesystem::path SoundsDirOf(const Build& build);

/// The file of a clip in `soundsDir`; empty for a name that is not plain.
inline std::filesystem::path ClipFileIn(const std::filesystem::path& soundsDir,
                                        const std::string& clip) {
  if (!IsPlainClipName(clip)) return {};
  return soundsDir / (clip + ".ogg");
}

}  // namespace fp::engine
