#pragma once
// The game's sound in the page: the desktop window's sound output, on the browser's
// own OpenAL (over Web Audio), fed the runtime's audio record after every frame.
// Browsers start a page's audio suspended; the page resumes it on the player's first
// touch, click or key (index.html), and suspends it while the tab is hidden.
#include <memory>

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

 private:
  std::unique_ptr<sound::SoundOutput> output_;
};

}  // namespace fp::web
