#pragma once
// What follows a window's frames besides the picture: the game's sound, and a
// recording of the play-through as an input script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/clip_files.h"
#include "engine/input_recording.h"
#include "window/session.h"
#ifdef FP_HAVE_SOUND
#include "sound/sound_output.h"
#endif

namespace fp::window {

#ifdef FP_HAVE_SOUND
/// Plays the game's sound on the sound device; without one the game plays silent,
/// saying so once.
class SoundSink : public FrameSink {
 public:
  void BeforeStart(engine::Engine& engine) override {
    engine.audio().Listen(true);  // before the first scene, whose music plays on wake
    output_ = sound::SoundOutput::OpenDevice(
        engine::SoundsDirOf(engine.build()),
        [](const std::string& warning) { std::cerr << "fpmission: " << warning << "\n"; });
  }
  void AfterFrame(engine::Engine& engine, float) override {
    if (output_) output_->Apply(engine.TakeAudio());
  }

 private:
  std::unique_ptr<sound::SoundOutput> output_;
};
#endif

/// Writes the play-through down as an input script (see docs/levels.md).
class RecordingSink : public FrameSink {
 public:
  explicit RecordingSink(std::uint64_t seed) : seed_(seed) {}
  void BeforeStart(engine::Engine& engine) override { recording_.emplace(engine); }
  void BeforeFrame(engine::Engine& engine) override {
    if (scene_.empty()) scene_ = engine.activeSceneName();  // where the play-through began
    recording_->BeforeFrame(engine);
  }
  void AfterFrame(engine::Engine&, float seconds) override { recording_->AfterFrame(seconds); }

  /// Writes the script; false, with the reason on the error output, if it cannot.
  bool Write(const std::filesystem::path& file) const {
    if (!recording_) return false;
    std::ofstream out(file);
    out << recording_->Script(scene_, seed_).dump(1) << "\n";
    if (!out) {
      std::cerr << "fpmission: " << file.string() << ": the recording cannot be written\n";
      return false;
    }
    std::cerr << "fpmission: recorded " << recording_->frames() << " frames to " << file.string()
              << "\n";
    return true;
  }

 private:
  std::uint64_t seed_;
  std::string scene_;
  std::optional<engine::InputRecording> recording_;
};

}  // namespace fp::window
