#include "web/page/page_sound.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/clip_files.h"

namespace fp::web {

namespace {

// The clips the build left out of the first download (one name a line, written by the
// build beside the data) whose files have not arrived yet.
std::set<std::string>& Coming() {
  static std::set<std::string> coming = [] {
    std::set<std::string> names;
    std::ifstream list("/page/late_sounds.txt");
    for (std::string name; std::getline(list, name);)
      if (!name.empty()) names.insert(name);
    return names;
  }();
  return coming;
}

}  // namespace

PageSound::PageSound(const engine::Build& build) {
  Coming();  // read before any file can arrive
  output_ = sound::SoundOutput::OpenDevice(
      engine::SoundsDirOf(build),
      // A clip that cannot play is the level data's matter, not the page's failure.
      [](const std::string& warning) {
        EM_ASM({ console.warn(UTF8ToString($0)); }, ("fpmission: " + warning).c_str());
      });
  // The page resumes this context on the player's first gesture and suspends it while
  // hidden; its tests read its state.
  EM_ASM({
    // Without Web Audio there is no context: the page plays silent, and goes on.
    if (Module.fpAudio && typeof AL == 'object' && AL.currentCtx) {
      Module.fpAudio.context = AL.currentCtx.audioCtx;
      Module.fpAudio.gain = AL.currentCtx.gain.gain;  // the listener's volume
    }
  });
}

PageSound::~PageSound() = default;

void PageSound::FetchLateClips() { EM_ASM(Module.fpLateClips.fetch()); }

void PageSound::HoldBackComing(engine::AudioFrame& frame) {
  const auto coming = [](const std::string& clip) { return Coming().count(clip) != 0; };
  // A loop no longer wanted (its source stopped, silenced or gone) waits no more.
  for (const engine::SoundEnd& end : frame.ended)
    std::erase_if(waiting_, [&](const engine::SoundStart& w) {
      return w.source == end.source && (!end.ownOnly || w.own);
    });
  std::unordered_map<engine::SoundSourceKey, Vec3> at;
  for (const engine::SoundSourcePose& p : frame.sources) at[p.source] = p.position;
  std::vector<engine::SoundStart> starts;
  std::erase_if(waiting_, [&](engine::SoundStart& w) {
    if (coming(w.clip)) return false;
    if (auto it = at.find(w.source); w.source && it != at.end()) w.position = it->second;
    starts.push_back(std::move(w));
    return true;
  });
  for (engine::SoundStart& s : frame.started) {
    if (!coming(s.clip))
      starts.push_back(std::move(s));
    else if (s.loop)
      waiting_.push_back(std::move(s));
  }
  frame.started = std::move(starts);
}

void PageSound::AfterFrame(engine::Engine& engine) {
  engine::AudioFrame frame = engine.TakeAudio();
  HoldBackComing(frame);
  // The clips begun lately, for the page's tests; a loop that waited for its file counts
  // when it starts (a short list: a long game would otherwise grow it without end).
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

// The page wrote a late clip's file into the sounds folder (or gave up on it, and said
// so): from the next frame its sounds play, or warn of a missing file, as any clip's.
extern "C" EMSCRIPTEN_KEEPALIVE void fp_clip_arrived(const char* clip) {
  fp::web::Coming().erase(clip);
}
