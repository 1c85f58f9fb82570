#pragma once
// Hearing a run: a build played frame by frame, its sound mixed after each frame
// through OpenAL's loopback device, kept as the loudness of every frame.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/script.h"
#include "sound/sound_output.h"

namespace fp::test {

/// Root-mean-square level of one frame's samples, per channel.
struct Loudness {
  double left = 0, right = 0;
  double Max() const { return std::max(left, right); }
};

inline std::filesystem::path SourceDir() {
  const char* dir = std::getenv("FP_SOURCE_DIR");
  return dir ? dir : ".";
}
inline std::filesystem::path DemoSounds() { return SourceDir() / "content" / "sounds"; }

class Listening {
 public:
  /// `settings` are stored before the first scene loads (its start reads them).
  explicit Listening(engine::Build build, std::filesystem::path sounds = DemoSounds())
      : engine_(std::move(build)) {
    GlobalRegistry().ResetCounters();
    engine_.audio().Listen(true);
    output_ = sound::SoundOutput::OpenLoopback(
        sounds, [this](const std::string& w) { warnings.push_back(w); });
  }

  engine::Engine& engine() { return engine_; }
  bool hearing() const { return output_ != nullptr; }

  /// Plays `n` frames of `dt` seconds, with the script's steps when one is given.
  void Frames(int n, float dt = 1.0f / 60.0f, engine::Script* script = nullptr) {
    for (int i = 0; i < n; ++i) {
      if (script) script->BeforeFrame(engine_, engine_.clock().frame() + 1, clock_);
      engine_.Step(dt);
      clock_ += dt;
      if (script) script->AfterFrame(engine_, clock_);
      Hear(dt);
    }
  }

  /// Mixes what the last frame recorded (a test may also play sounds between frames).
  void Hear(float dt) {
    output_->Apply(engine_.TakeAudio());
    const std::vector<float> s = output_->Render(dt);
    Loudness l;
    const std::size_t n = s.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
      l.left += double(s[2 * i]) * s[2 * i];
      l.right += double(s[2 * i + 1]) * s[2 * i + 1];
    }
    if (n) l = {std::sqrt(l.left / n), std::sqrt(l.right / n)};
    heard.push_back(l);
  }

  /// Mean loudness of heard frames [from, to).
  Loudness Mean(std::size_t from, std::size_t to) const {
    Loudness m;
    for (std::size_t i = from; i < to && i < heard.size(); ++i) {
      m.left += heard[i].left / double(to - from);
      m.right += heard[i].right / double(to - from);
    }
    return m;
  }

  std::vector<Loudness> heard;  ///< one per frame played
  std::vector<std::string> warnings;

 private:
  engine::Engine engine_;
  std::unique_ptr<sound::SoundOutput> output_;
  double clock_ = 0;
};

}  // namespace fp::test
