#include "web/page/page_sound.h"

#include <emscripten.h>

#include "engine/clip_files.h"

namespace fp::web {

PageSound::PageSound(const engine::Build& build) {
  output_ = sound::SoundOutput::OpenDevice(
      engine::SoundsDirOf(build),
      // A clip that cannot play is the level data's matter, not the page's failure.
      [](const std::string& warning) {
        EM_ASM({ console.warn(UTF8ToString($0)); }, ("fpmission: " + warning).c_str());
      });
  // The page resumes this context on the player's first gesture and suspends it while
  // hidden; its tests read its state.
  EM_ASM({
    if (Module.fpAudio && typeof AL == 'object' && AL.currentCtx)
      Module.fpAudio.context = AL.currentCtx.audioCtx;
      Module.fpAudio.gain = AL.currentCtx.gain.gain;  // the listener's volume
  });
}

PageSound::~PageSound() = default;

void PageSound::AfterFrame(engine::Engine& engine) {
  engine::AudioFrame frame = engine.TakeAudio();
  // The clips begun lately, for the page's tests (a short list: a long game would
  // otherwise grow it without end).
  for (const engine::SoundStart& s : frame.started)
    EM_ASM(
        {
          var started = Module.fpAudio.started;
          started.push(UTF8ToString($0));
          if (started.length > 32) started.shift();
        },
        s.clip.c_str());
  if (output_) output_->Apply(frame);
}

}  // namespace fp::web
