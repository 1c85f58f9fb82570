/*
 * Reads an input script from JSON and plays it into the engine frame by frame. The constructor
 * checks the structure and lays all steps out in steps_, divided into parts_ that each end at an
 * index of it: a plain script is one part, a chain has one per entry. During play, BeforeFrame
 * applies the steps that are due and AfterFrame lets go of input whose time is up, so the two
 * belong on either side of each engine frame. They share state_ with the step kinds, which work
 * through it. Errors while reading throw LoadError; those during play are collected in failures_
 * and traced.
 */
#include "engine/script.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/script_kinds.h"
#include "platform/platform.h"

namespace fp::engine {

using Json = nlohmann::json;

namespace {

/// Keys every step may carry besides its kind and the fields its kind reads.
bool IsTiming(const std::string& key) { return key == "at" || key == "frame" || key == "comment"; }

/// Whether some step kind reads this key beside its own ("for", "value", ...). Any
/// step may carry it, as scripts written and recorded so far do.
bool IsStepField(const std::string& key) {
  for (const StepKind& kind : StepKinds())
    for (const std::string& field : kind.fields)
      if (field == key) return true;
  return false;
}

/// "hold, press, axis, ..." for messages about a step of no known kind.
std::string KnownSteps() {
  std::string out;
  for (const StepKind& kind : StepKinds()) out += (out.empty() ? "" : ", ") + kind.key;
  return out;
}

}  // namespace

Script Script::FromFile(const std::string& path) { return Script(ReadJsonFile(path), path); }

// Covers the steps of all chained scripts too, as they sit in the same list. Each contains() check
// is needed because indexing a const JSON object with a missing key is undefined.
void Script::WatchTrace(Trace& trace) const {
  for (const Step& s : steps_)
    if (s.body.contains("expect") && s.body["expect"].contains("trace") &&
        s.body["expect"]["trace"].is_string())
      trace.Watch(s.body["expect"]["trace"].get<std::string>());
}

// The order of reading matters: ReadSteps sorts with frameTime_, and ReadChain compares against it
// and looks at frameTimes_, so both times are read before any step.
Script::Script(const Json& script, std::string file) : file_(std::move(file)) {
  auto fail = [&](const std::string& m) { throw LoadError{file_ + ": " + m}; };
  if (!script.is_object()) fail("an input script must be a JSON object");
  for (auto it = script.begin(); it != script.end(); ++it)
    if (it.key() != "frame_time" && it.key() != "frame_times" && it.key() != "seed" &&
        it.key() != "steps" && it.key() != "chain" && it.key() != "scene" &&
        it.key() != "comment" && it.key() != "ask_before_reset")
      fail("unknown key \"" + it.key() + "\"");
  if (script.contains("ask_before_reset")) {
    if (!script["ask_before_reset"].is_boolean())
      fail("\"ask_before_reset\" must be true or false");
    asksBeforeReset_ = script["ask_before_reset"].get<bool>();
  }
  if (script.contains("frame_time")) {
    // Checked as the float a frame is played with: 1e-50 would be 0 there.
    const float dt = script["frame_time"].is_number() ? script["frame_time"].get<float>() : 0.0f;
    // Written as !(dt > 0) so that NaN fails as well. A value that is no number was turned into 0
    // above and fails here too.
    if (!(dt > 0) || !std::isfinite(dt))
      fail("\"frame_time\" must be a positive number of seconds");
    frameTime_ = dt;
  }
  if (script.contains("frame_times")) {
    const Json& list = script["frame_times"];
    if (!list.is_array()) fail("\"frame_times\" must be a list of seconds or [seconds, frames]");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      // [0.02, 30] stands for thirty frames of 0.02 s and a bare 0.05 for a single frame. Any
      // other shape leaves `seconds` at 0 and is refused below.
      const bool run = e.is_array() && e.size() == 2 && e[0].is_number() &&
                       e[1].is_number_integer() && e[1].get<long>() >= 1;
      const double seconds = run ? e[0].get<double>() : e.is_number() ? e.get<double>() : 0;
      if (!(seconds > 0) || !std::isfinite(seconds))
        fail(
            fmt::format("\"frame_times\" entry {}: expected positive seconds or [seconds, "
                        "frames], got {}",
                        i + 1, e.dump()));
      const long frames = run ? e[1].get<long>() : 1;
      frameTimes_.push_back({static_cast<float>(seconds), frames});
      listedFrames_ += frames;
    }
  }
  if (script.contains("seed")) {
    if (!script["seed"].is_number_unsigned()) fail("\"seed\" must be a whole number, 0 or more");
    seed_ = script["seed"].get<std::uint64_t>();
  }
  if (script.contains("scene")) {
    if (!script["scene"].is_string()) fail("\"scene\" must be a scene name");
    scene_ = script["scene"].get<std::string>();
  }
  if (script.contains("chain")) {
    if (script.contains("steps"))
      fail("a script has \"steps\" or a \"chain\" of scripts, not both");
    ReadChain(script["chain"]);
    return;
  }
  // Has to be there before ReadSteps runs, which gives each step the index of the last part. The
  // scene name is empty, so this part waits for no scene.
  parts_.push_back({file_, "", 0, 0});
  if (script.contains("steps")) ReadSteps(script["steps"], file_);
  parts_.back().end = steps_.size();
}

// Appends the checked steps of one list to steps_ for the part added last. `where` names the
// source in messages.
void Script::ReadSteps(const Json& list, const std::string& where) {
  auto fail = [&](const std::string& m) { throw LoadError{where + ": " + m}; };
  if (!list.is_array()) fail("\"steps\" must be a list");
  // Remembers where this part begins, so that the sort below leaves the steps of earlier parts
  // alone.
  const std::size_t first = steps_.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    auto bad = [&](const std::string& m) { fail(fmt::format("step {}: {}", i + 1, m)); };
    if (!s.is_object()) bad("a step must be a JSON object");
    Step step;
    // The position in the file, counted from 1. It is kept through the sort, so messages point to
    // the step as written.
    step.index = i + 1;
    step.part = parts_.size() - 1;
    step.body = s;
    auto seconds = [&](const char* key) {
      const Json& v = s[key];
      if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > kMaxScriptSeconds)
        bad(fmt::format("\"{}\" must be seconds from 0 to {:.0f}", key, kMaxScriptSeconds));
      return v.get<double>();
    };
    // "at" wins when a step has both. Elsewhere `at >= 0` is the test that tells a step with a
    // time from one with a frame number.
    if (s.contains("at")) {
      step.at = seconds("at");
    } else if (s.contains("frame")) {
      const Json& f = s["frame"];
      const bool whole =
          f.is_number_unsigned() || (f.is_number_integer() && f.get<long long>() > 0);
      // Compared as unsigned long long, before the value is narrowed to long, so a huge number
      // cannot wrap round into the allowed range.
      if (!whole || f.get<unsigned long long>() < 1 ||
          f.get<unsigned long long>() > static_cast<unsigned long long>(kMaxFrames))
        bad(fmt::format("\"frame\" must be a frame number from 1 to {}", kMaxFrames));
      step.frame = f.get<long>();
    } else {
      bad("a step needs \"at\" (seconds) or \"frame\"");
    }
    int actions = 0;
    for (auto it = s.begin(); it != s.end(); ++it) {
      if (IsTiming(it.key())) continue;
      // Asked before IsStepField, so a key that is both a step kind and a field of another kind
      // counts as an action.
      if (FindStepKind(it.key())) {
        ++actions;
        continue;
      }
      if (IsStepField(it.key())) continue;
      bad("unknown step \"" + it.key() + "\" (a step is one of: " + KnownSteps() + ")");
    }
    if (actions != 1) bad("a step does exactly one thing (hold, press, expect, ...)");
    // Called for its check alone. lastStepTime later reads "for" as a number without looking
    // again.
    if (s.contains("for")) seconds("for");
    if (s.contains("expect") && !s["expect"].is_object()) bad("\"expect\" must be an object");
    steps_.push_back(std::move(step));
  }
  // Steps apply in time order; equal times keep file order.
  std::stable_sort(steps_.begin() + long(first), steps_.end(),
                   [this](const Step& a, const Step& b) {
                     // Frame 1 starts at time 0, so with frames of 0.02 s a step for frame 4 sorts
                     // as 0.06 s. Times closer than 1e-9 count as equal.
                     double ta = a.at >= 0 ? a.at : (a.frame - 1) * double(frameTime_);
                     double tb = b.at >= 0 ? b.at : (b.frame - 1) * double(frameTime_);
                     return ta < tb - 1e-9;
                   });
}

// Turns each entry into a part with its own steps. `body` points either at the entry itself or at
// the file read into `inlined`, so the checks below serve both.
void Script::ReadChain(const Json& chain) {
  auto fail = [&](const std::string& m) { throw LoadError{file_ + ": " + m}; };
  if (!chain.is_array() || chain.empty())
    fail("\"chain\" must be a list of scripts (file names) and parts ({\"scene\", \"steps\"})");
  if (!frameTimes_.empty())
    fail("a chain of scripts plays at one \"frame_time\", not \"frame_times\"");
  const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const Json& entry = chain[i];
    const std::string where = fmt::format("{}: chain entry {}", file_, i + 1);
    Part part;
    part.file = where;
    Json inlined;
    const Json* body = &entry;
    if (entry.is_string()) {
      // Only a file beside the chain: a walkthrough is named, never a path elsewhere.
      const std::string name = entry.get<std::string>();
      if (name.empty() || name.find('/') != std::string::npos ||
          name.find('\\') != std::string::npos || name.starts_with("."))
        fail(fmt::format("chain entry {}: \"{}\" must name a script beside this one", i + 1, name));
      const std::filesystem::path path = folder / name;
      inlined = ReadJsonFile(path);
      body = &inlined;
      part.file = path.string();
      if (!inlined.is_object())
        throw LoadError{part.file + ": an input script must be a JSON object"};
      for (const char* key : {"chain", "frame_times"})
        if (inlined.contains(key))
          throw LoadError{part.file + ": a chained script cannot have \"" + key + "\""};
      // Exact equality works because both values went through the same conversion to float. A
      // script without a "frame_time" simply takes the chain's.
      if (inlined.contains("frame_time") &&
          !(inlined["frame_time"].is_number() && inlined["frame_time"].get<float>() == frameTime_))
        throw LoadError{fmt::format("{}: its \"frame_time\" differs from the chain's, {} s",
                                    part.file, frameTime_)};
    } else if (!entry.is_object()) {
      fail(fmt::format("chain entry {}: a script file name or an object with \"steps\"", i + 1));
    }
    // A named script keeps what it needs to play alone; only a part written in the chain
    // may say how long to wait.
    for (auto it = body->begin(); it != body->end(); ++it) {
      const std::string& k = it.key();
      const bool known = k == "scene" || k == "steps" || k == "comment" ||
                         (entry.is_object() ? k == "wait" : k == "frame_time" || k == "seed");
      if (!known) throw LoadError{part.file + ": unknown key \"" + k + "\" in a chained script"};
    }
    if (body->contains("scene")) {
      if (!(*body)["scene"].is_string())
        throw LoadError{part.file + ": \"scene\" must be a scene name"};
      part.scene = (*body)["scene"].get<std::string>();
    }
    // Only a part written in the chain gets here with a "wait": in a named script the key was
    // refused above.
    if (body->contains("wait")) {
      const Json& w = (*body)["wait"];
      if (!w.is_number() || !(w.get<double>() > 0) || w.get<double>() > kMaxScriptSeconds)
        throw LoadError{part.file + ": \"wait\" must be seconds above 0"};
      part.wait = w.get<double>();
    }
    parts_.push_back(part);
    if (body->contains("steps")) ReadSteps((*body)["steps"], part.file);
    // Without steps the end equals the previous part's end, and the part does no more than wait
    // for its scene.
    parts_.back().end = steps_.size();
  }
  chained_ = true;
  partStarted_ = false;
}

// Remembers the run it last found, so frames asked in rising order do not search from the top.
// With runs of 30 frames at 0.02 s and 10 at 0.05 s, frame 30 gets 0.02, frame 31 gets 0.05, and
// from frame 41 on frameTime_ applies.
float Script::FrameTimeOf(long frame) const {
  if (frame < runStart_) runAt_ = 0, runStart_ = 1;  // asked out of order: look from the top
  while (runAt_ < frameTimes_.size() && frame >= runStart_ + frameTimes_[runAt_].frames)
    runStart_ += frameTimes_[runAt_++].frames;
  return runAt_ < frameTimes_.size() ? frameTimes_[runAt_].seconds : frameTime_;
}

// A step counts up to the end of its "for": a hold at 2 s for 3 s lasts to 5 s. Two chained parts
// that may each wait 10 s and end at 4 s and 6 s give 10 + 4 + 10 + 6 = 30 s.
double Script::lastStepTime(float frameTime) const {
  // A chain cannot know when each part's scene comes: it is given the longest each may
  // wait, and stops by itself once its last part is over.
  double whole = 0;
  std::size_t first = 0;
  for (const Part& p : parts_) {
    double last = 0;
    for (std::size_t i = first; i < p.end; ++i) {
      const Step& s = steps_[i];
      double t = s.at >= 0 ? s.at : (s.frame - 1) * double(frameTime);
      if (s.body.contains("for")) t += s.body["for"].get<double>();
      last = std::max(last, t);
    }
    whole += (chained_ ? p.wait : 0) + last;
    first = p.end;
  }
  return whole;
}

std::string Script::Describe(const Step& s, long frame, double time) const {
  return fmt::format("{}: step {} (frame {}, {:.3f} s)", parts_[s.part].file, s.index, frame, time);
}

void Script::BeforeFrame(Engine& engine, long frame, double time) {
  // Holds carry over from earlier frames; pressed-this-frame starts empty.
  for (const HeldInput& h : state_.holds) engine.input().held.insert(h.name);
  for (const HeldInput& a : state_.axes) engine.input().axes[a.name] = a.value;
  if (chained_ && part_ == parts_.size()) {
    state_.stop = true;  // a frame after the last part's last step, so that step has its effect
    return;
  }
  // A loop, because a part may end and the next one begin, and even finish, within the same frame.
  while (part_ < parts_.size()) {
    const Part& part = parts_[part_];
    if (!partStarted_) {
      // A part's clock starts on the first frame its scene is up, as if its own run began.
      if (!part.scene.empty() && engine.activeSceneName() != part.scene) {
        // Measured from the moment the previous part ended. Until the time is up, each frame
        // returns here and looks at the scene again.
        if (time - waitFrom_ + 1e-9 < part.wait) return;
        const std::string m =
            fmt::format("{}: scene '{}' did not come within {} s (it is '{}')", part.file,
                        part.scene, part.wait, engine.activeSceneName());
        failures_.push_back(m);
        engine.trace().Emit(TraceKind::ScriptError, "", m);
        state_.stop = true;
        return;
      }
      partStarted_ = true;
      partTime_ = time;
      // One less than the current frame, so that this frame is the part's frame 1: a part that
      // starts on frame 101 keeps 100, and its step for "frame" 1 is due at once.
      partFrame_ = frame - 1;
      partStarts_.push_back(partFrame_);
    }
    while (next_ < part.end) {
      const Step& s = steps_[next_];
      // The 1e-9 makes up for rounding in the summed frame times, which could otherwise put a step
      // off by a whole frame.
      bool due = s.at >= 0 ? time - partTime_ + 1e-9 >= s.at : frame - partFrame_ >= s.frame;
      // The steps of a part are in time order, so nothing after the first one that is not due
      // needs a look.
      if (!due) return;
      // Moved on before the step is applied, so a step that stops or restarts the run is not
      // applied a second time.
      ++next_;
      Apply(engine, s, frame, time);
      if (state_.stop || state_.restart) return;
    }
    // The next part waits for this one's buttons and walking to be let go.
    if (!chained_ || !state_.holds.empty() || !state_.axes.empty()) return;
    // An entry here is the least number of frames the part must last: with 12, the next part can
    // begin on this part's twelfth frame at the earliest. Parts beyond the end of the list have no
    // such wait.
    if (part_ < outsideHeld_.size() && frame - partFrame_ < outsideHeld_[part_]) return;
    ++part_;
    partStarted_ = false;
    waitFrom_ = time;
  }
}

// `nextFrameTime` is when the coming frame starts, so input is let go before a frame that would
// begin at or after its end. With frames of 0.05 s, a hold until 0.10 is released after the frame
// at 0.05.
void Script::AfterFrame(Engine& engine, double nextFrameTime) {
  auto& in = engine.input();
  for (auto it = state_.holds.begin(); it != state_.holds.end();)
    if (nextFrameTime + 1e-9 >= it->until) {
      // If another hold of the same name is still running, BeforeFrame puts the name back before
      // the next frame.
      in.held.erase(it->name);
      it = state_.holds.erase(it);
    } else {
      ++it;
    }
  for (auto it = state_.axes.begin(); it != state_.axes.end();)
    if (nextFrameTime + 1e-9 >= it->until) {
      in.axes.erase(it->name);
      it = state_.axes.erase(it);
    } else {
      ++it;
    }
  // A press lasts one frame: the button is released unless a hold keeps it.
  for (const std::string& p : in.pressed) {
    // Looks at the holds after the expired ones are gone, so a press whose hold has just ended is
    // released as well.
    bool kept = std::any_of(state_.holds.begin(), state_.holds.end(),
                            [&](const HeldInput& h) { return h.name == p; });
    if (!kept) in.held.erase(p);
  }
  // Comes last, because the loop above still needs this frame's presses.
  in.EndFrame();
}

// Neither a failed step nor a missed expectation ends the run by itself. failures_ gets the
// message with the step's place in the script, the trace gets the bare message.
void Script::Apply(Engine& e, const Step& s, long frame, double time) {
  StepResult result;
  // A value of the wrong shape in a step fails that step, never the run.
  try {
    result = ApplyStep(e, s, time);
  } catch (const nlohmann::json::exception& ex) {
    result = StepResult::Fail(std::string("a value of this step has the wrong shape (") +
                              ex.what() + ")");
  }
  switch (result.outcome) {
    case StepResult::Outcome::Done:
      break;
    case StepResult::Outcome::Failed:
      failures_.push_back(Describe(s, frame, time) + ": " + result.message);
      e.trace().Emit(TraceKind::ScriptError, "", result.message);
      break;
    case StepResult::Outcome::Missed:
      failures_.push_back(Describe(s, frame, time) + ": expected " + result.message);
      e.trace().Emit(TraceKind::ExpectFailed, "", result.message);
      break;
  }
}

// `time` is the time of the whole run, not of the part. state_ goes along with the call, and
// BeforeFrame checks its stop and restart flags right after.
StepResult Script::ApplyStep(Engine& e, const Step& s, double time) {
  // The reader let the step through with exactly one key of a known kind.
  for (auto it = s.body.begin(); it != s.body.end(); ++it)
    if (const StepKind* kind = FindStepKind(it.key())) {
      StepCall call{e, s.body, time, state_};
      return kind->apply(call);
    }
  return StepResult::Done();
}

}  // namespace fp::engine
