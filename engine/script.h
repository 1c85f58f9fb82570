#pragma once
// Input scripts: timed steps that drive a headless run and check what it shows.
//
//   {"frame_time": 0.0166667, "scene": "level1", "seed": 7, "steps": [
//     {"at": 0.5, "hold": "Use", "for": 0.25},
//     {"frame": 90, "expect": {"text": {"ammoLabel": "5"}}}]}
//
// A step applies before the hooks of the first frame that starts at or after its
// time ("at", unscaled seconds since the run began) or at its frame number.
//
// A recorded play-through also lists the frame times it had, run-length encoded:
// "frame_times": [[0.017, 40], 0.033, [0.016, 12]] (seconds, or [seconds, frames]);
// frames past the list play at "frame_time". A play-through of a window that asked
// before a reset says "ask_before_reset": true and holds the answer as a step.
//
// A chain plays scripts one after another, each on its own clock from the frame its
// scene is up (so a level's walkthrough plays the same alone and in the campaign):
//   {"scene": "level0", "frame_time": 0.02, "chain": ["campaign_mission_ammo.json",
//     {"scene": "MenuLevel", "steps": [{"at": 0.1, "click": "level2Button"}]}]}
// Named scripts lie beside the chain; each part waits at most "wait" seconds (10) for
// its scene. The run stops once the last part is over.
//
// What each step and expectation does is in the tables of engine/script_kinds.h.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/build.h"
#include "engine/script_kinds.h"

namespace fp::engine {

class Engine;
class Trace;

/// The longest run a script or the command line may ask for, in frames, and the latest
/// time a step may name; longer is surely a slip of the keyboard.
constexpr long kMaxFrames = 1'000'000'000;
constexpr double kMaxScriptSeconds = 1e9;

class Script {
 public:
  using Json = nlohmann::json;

  /// Parses and checks a script. Throws LoadError naming the file and the step.
  Script(const Json& script, std::string file);
  static Script FromFile(const std::string& path);

  /// Lets the trace remember what this script's "trace" expectations look for, so a
  /// run may forget the events it has printed. Call before the scene loads.
  void WatchTrace(Trace& trace) const;

  float frameTime() const { return frameTime_; }
  /// Seconds of frame `frame` (1 = the first): from "frame_times", else frame_time.
  float FrameTimeOf(long frame) const;
  /// Frames the "frame_times" list covers (0 without one).
  long listedFrames() const { return listedFrames_; }
  /// The seed of the shared random generator the script was made with, if it says.
  std::optional<std::uint64_t> seed() const { return seed_; }
  const std::string& scene() const { return scene_; }
  /// The run asks the player before a reset deletes every stored setting, as a window
  /// does, and the answer comes from an "answer_reset" step ("ask_before_reset").
  bool asksBeforeReset() const { return asksBeforeReset_; }
  /// Applies every step due before frame `frame` that starts at `time` (unscaled s).
  void BeforeFrame(Engine& engine, long frame, double time);
  /// Releases holds whose time is over; called after each frame.
  void AfterFrame(Engine& engine, double nextFrameTime);

  bool finished() const {
    return next_ >= steps_.size() && state_.holds.empty() && state_.axes.empty();
  }
  bool stopRequested() const { return state_.stop; }
  bool restartRequested() {
    bool r = state_.restart;
    state_.restart = false;
    return r;
  }
  /// Every failed expectation and step, as lines for people.
  const std::vector<std::string>& failures() const { return failures_; }
  /// The time of the last step, in unscaled seconds (for runs without a limit).
  double lastStepTime(float frameTime) const;

  /// For a front end that plays a chain's input steps itself (the window, as events):
  /// part i holds input until `framesHeld[i]` frames after the frame before its first,
  /// and the next part waits for that as it waits for the runner's own holds.
  void WaitForOutsideInput(std::vector<long> framesHeld) { outsideHeld_ = std::move(framesHeld); }
  /// The frame before the first of each part of a chain begun so far.
  const std::vector<long>& partStarts() const { return partStarts_; }

 private:
  struct Step {
    double at = -1;  ///< seconds since its part began
    long frame = -1;
    Json body;
    std::size_t index = 0;
    std::size_t part = 0;
  };
  /// A run of steps with its own clock: the whole script, or one script of a chain,
  /// which starts when its scene is up. Its steps are steps_[previous end, end).
  struct Part {
    std::string file;   ///< what failures name
    std::string scene;  ///< waited for; empty: starts at once
    double wait = 10;   ///< the longest the scene may take to come, seconds
    std::size_t end = 0;
  };
  void ReadSteps(const Json& list, const std::string& where);
  void ReadChain(const Json& chain);
  void Apply(Engine& engine, const Step& step, long frame, double time);
  StepResult ApplyStep(Engine& engine, const Step& step, double time);
  std::string Describe(const Step& s, long frame, double time) const;

  std::string file_;
  std::string scene_;
  float frameTime_ = 1.0f / 60.0f;
  struct FrameRun {
    float seconds;
    long frames;
  };
  std::vector<FrameRun> frameTimes_;
  long listedFrames_ = 0;
  mutable std::size_t runAt_ = 0;  ///< FrameTimeOf's place in frameTimes_, for frames in order
  mutable long runStart_ = 1;      ///< first frame of frameTimes_[runAt_]
  std::optional<std::uint64_t> seed_;
  bool asksBeforeReset_ = false;
  std::vector<Step> steps_;
  std::vector<Part> parts_;
  bool chained_ = false;
  std::size_t next_ = 0;
  std::size_t part_ = 0;
  bool partStarted_ = true;
  double partTime_ = 0;  ///< unscaled time the current part began
  long partFrame_ = 0;   ///< the frame before its first
  std::vector<long> partStarts_;
  std::vector<long> outsideHeld_;
  double waitFrom_ = 0;
  ScriptState state_;  ///< what steps hold past their frame, and a stop or restart
  std::vector<std::string> failures_;
};

}  // namespace fp::engine
