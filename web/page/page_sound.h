#pragma once
// The game's sound in the page: the desktop window's sound output, on the browser's
// own OpenAL (over Web Audio), fed the runtime's audio record after every frame.
// Browsers start a page's audio suspended; the page resumes it on the player's first
// touch, click or key (index.html), and suspends it while the tab is hidden.
//
// Music and long clips are not in the first download: the page fetches them after its
// first frame. A loop asked for before its file is there (the title's music) starts
// when the file arrives, if still wanted; a one-shot's moment has passed by then, so it
// is left out. Neither is a missing file: the library never hears of them early.
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "sound/sound_output.h"

namespace fp::web {

class PageSound {
 public:
  /// Opens the sound output for the clips of `build`. Without Web Audio the page
  /// plays silent, saying so once.
  explicit PageSound(const engine::Build& build);
  ~PageSound();
  PageSound(const PageSound&) = delete;
  PageSound& operator=(const PageSound&) = delete;

  /// Before a fresh engine's first scene, whose music starts as it wakes.
  static void Listen(engine::Engine& engine) { engine.audio().Listen(true); }
  /// Plays what the frame just played recorded.
  void AfterFrame(engine::Engine& engine);
  /// After the first drawn frame: starts fetching the clips left out of the download.
  static void FetchLateClips();

 private:
  /// This frame's starts whose clip is here, with the loops that waited for theirs.
  void HoldBackComing(engine::AudioFrame& frame);

  std::unique_ptr<sound::SoundOutput> output_;
  std::vector<engine::SoundStart> waiting_;  ///< loops whose clip file is still coming
};

}  // namespace fp::web
