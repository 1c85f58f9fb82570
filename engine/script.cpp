#include "engine/script.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include "engine/dialogs.h"
#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/ui_layout.h"
#include "platform/platform.h"

namespace fp::engine {

using Json = nlohmann::json;

namespace {

std::map<std::string, Script::StepHandler>& ExtraSteps() {
  static std::map<std::string, Script::StepHandler> m;
  return m;
}
std::map<std::string, Script::ExpectHandler>& ExtraExpects() {
  static std::map<std::string, Script::ExpectHandler> m;
  return m;
}

const char* const kCoreActions[] = {"hold",  "press",        "axis",         "move", "click",
                                    "slide", "close_dialog", "answer_reset", "call", "expect",
                                    "stop",  "restart",      "teleport",     "look", "pointer"};
const char* const kModifiers[] = {"at", "frame", "for",    "value",
                                  "to", "euler", "amount", "comment"};

bool In(const std::string& k, const auto& list) {
  for (const char* s : list)
    if (k == s) return true;
  return false;
}

ObjectData* Find(Engine& e, const std::string& id) {
  auto& names = e.sceneIndex().byName;
  auto it = names.find(id);
  return it == names.end() ? nullptr : e.world().Get(it->second);
}

std::optional<Key> KeyNamed(const std::string& name) {
  if (name == "Escape") return Key::Escape;
  if (name == "Tab") return Key::Tab;
  if (name == "P") return Key::P;
  return std::nullopt;
}

bool IsVec3(const Json& j) {
  return j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number();
}

bool Near(double a, double b) { return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b)); }

std::string Show(const Json& j) { return j.dump(); }

}  // namespace

void Script::AddStepKind(const std::string& key, StepHandler h) {
  ExtraSteps()[key] = std::move(h);
}
void Script::AddExpectKind(const std::string& key, ExpectHandler h) {
  ExtraExpects()[key] = std::move(h);
}

Script Script::FromFile(const std::string& path) { return Script(ReadJsonFile(path), path); }

void Script::WatchTrace(Trace& trace) const {
  for (const Step& s : steps_)
    if (s.body.contains("expect") && s.body["expect"].contains("trace") &&
        s.body["expect"]["trace"].is_string())
      trace.Watch(s.body["expect"]["trace"].get<std::string>());
}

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
    if (!(dt > 0) || !std::isfinite(dt))
      fail("\"frame_time\" must be a positive number of seconds");
    frameTime_ = dt;
  }
  if (script.contains("frame_times")) {
    const Json& list = script["frame_times"];
    if (!list.is_array()) fail("\"frame_times\" must be a list of seconds or [seconds, frames]");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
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
  parts_.push_back({file_, "", 0, 0});
  if (script.contains("steps")) ReadSteps(script["steps"], file_);
  parts_.back().end = steps_.size();
}

void Script::ReadSteps(const Json& list, const std::string& where) {
  auto fail = [&](const std::string& m) { throw LoadError{where + ": " + m}; };
  if (!list.is_array()) fail("\"steps\" must be a list");
  const std::size_t first = steps_.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    auto bad = [&](const std::string& m) { fail(fmt::format("step {}: {}", i + 1, m)); };
    if (!s.is_object()) bad("a step must be a JSON object");
    Step step;
    step.index = i + 1;
    step.part = parts_.size() - 1;
    step.body = s;
    auto seconds = [&](const char* key) {
      const Json& v = s[key];
      if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > kMaxScriptSeconds)
        bad(fmt::format("\"{}\" must be seconds from 0 to {:.0f}", key, kMaxScriptSeconds));
      return v.get<double>();
    };
    if (s.contains("at")) {
      step.at = seconds("at");
    } else if (s.contains("frame")) {
      const Json& f = s["frame"];
      const bool whole =
          f.is_number_unsigned() || (f.is_number_integer() && f.get<long long>() > 0);
      if (!whole || f.get<unsigned long long>() < 1 ||
          f.get<unsigned long long>() > static_cast<unsigned long long>(kMaxFrames))
        bad(fmt::format("\"frame\" must be a frame number from 1 to {}", kMaxFrames));
      step.frame = f.get<long>();
    } else {
      bad("a step needs \"at\" (seconds) or \"frame\"");
    }
    int actions = 0;
    for (auto it = s.begin(); it != s.end(); ++it) {
      if (In(it.key(), kModifiers)) continue;
      if (In(it.key(), kCoreActions) || ExtraSteps().count(it.key())) {
        ++actions;
        continue;
      }
      bad("unknown step \"" + it.key() + "\"");
    }
    if (actions != 1) bad("a step does exactly one thing (hold, press, expect, ...)");
    if (s.contains("for")) seconds("for");
    if (s.contains("expect") && !s["expect"].is_object()) bad("\"expect\" must be an object");
    steps_.push_back(std::move(step));
  }
  // Steps apply in time order; equal times keep file order.
  std::stable_sort(steps_.begin() + long(first), steps_.end(),
                   [this](const Step& a, const Step& b) {
                     double ta = a.at >= 0 ? a.at : (a.frame - 1) * double(frameTime_);
                     double tb = b.at >= 0 ? b.at : (b.frame - 1) * double(frameTime_);
                     return ta < tb - 1e-9;
                   });
}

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
    if (body->contains("wait")) {
      const Json& w = (*body)["wait"];
      if (!w.is_number() || !(w.get<double>() > 0) || w.get<double>() > kMaxScriptSeconds)
        throw LoadError{part.file + ": \"wait\" must be seconds above 0"};
      part.wait = w.get<double>();
    }
    parts_.push_back(part);
    if (body->contains("steps")) ReadSteps((*body)["steps"], part.file);
    parts_.back().end = steps_.size();
  }
  chained_ = true;
  partStarted_ = false;
}

float Script::FrameTimeOf(long frame) const {
  if (frame < runStart_) runAt_ = 0, runStart_ = 1;  // asked out of order: look from the top
  while (runAt_ < frameTimes_.size() && frame >= runStart_ + frameTimes_[runAt_].frames)
    runStart_ += frameTimes_[runAt_++].frames;
  return runAt_ < frameTimes_.size() ? frameTimes_[runAt_].seconds : frameTime_;
}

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
  for (const Hold& h : holds_) engine.input().held.insert(h.name);
  for (const Hold& a : axes_) engine.input().axes[a.name] = a.value;
  if (chained_ && part_ == parts_.size()) {
    stop_ = true;  // a frame after the last part's last step, so that step has its effect
    return;
  }
  while (part_ < parts_.size()) {
    const Part& part = parts_[part_];
    if (!partStarted_) {
      // A part's clock starts on the first frame its scene is up, as if its own run began.
      if (!part.scene.empty() && engine.activeSceneName() != part.scene) {
        if (time - waitFrom_ + 1e-9 < part.wait) return;
        const std::string m =
            fmt::format("{}: scene '{}' did not come within {} s (it is '{}')", part.file,
                        part.scene, part.wait, engine.activeSceneName());
        failures_.push_back(m);
        engine.trace().Emit(TraceKind::ScriptError, "", m);
        stop_ = true;
        return;
      }
      partStarted_ = true;
      partTime_ = time;
      partFrame_ = frame - 1;
    }
    while (next_ < part.end) {
      const Step& s = steps_[next_];
      bool due = s.at >= 0 ? time - partTime_ + 1e-9 >= s.at : frame - partFrame_ >= s.frame;
      if (!due) return;
      ++next_;
      Apply(engine, s, frame, time);
      if (stop_ || restart_) return;
    }
    // The next part waits for this one's buttons and walking to be let go.
    if (!chained_ || !holds_.empty() || !axes_.empty()) return;
    ++part_;
    partStarted_ = false;
    waitFrom_ = time;
  }
}

void Script::AfterFrame(Engine& engine, double nextFrameTime) {
  auto& in = engine.input();
  for (auto it = holds_.begin(); it != holds_.end();)
    if (nextFrameTime + 1e-9 >= it->until) {
      in.held.erase(it->name);
      it = holds_.erase(it);
    } else {
      ++it;
    }
  for (auto it = axes_.begin(); it != axes_.end();)
    if (nextFrameTime + 1e-9 >= it->until) {
      in.axes.erase(it->name);
      it = axes_.erase(it);
    } else {
      ++it;
    }
  // A press lasts one frame: the button is released unless a hold keeps it.
  for (const std::string& p : in.pressed) {
    bool kept =
        std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.name == p; });
    if (!kept) in.held.erase(p);
  }
  in.EndFrame();
}

void Script::Apply(Engine& e, const Step& s, long frame, double time) {
  // A value of the wrong shape in a step fails that step, never the run.
  try {
    ApplyStep(e, s, frame, time);
  } catch (const nlohmann::json::exception& ex) {
    std::string m = std::string("a value of this step has the wrong shape (") + ex.what() + ")";
    failures_.push_back(Describe(s, frame, time) + ": " + m);
    e.trace().Emit(TraceKind::ScriptError, "", m);
  }
}

void Script::ApplyStep(Engine& e, const Step& s, long frame, double time) {
  const Json& b = s.body;
  auto failStep = [&](const std::string& m) {
    failures_.push_back(Describe(s, frame, time) + ": " + m);
    e.trace().Emit(TraceKind::ScriptError, "", m);
  };
  const double length = b.value("for", 0.0);
  if (b.contains("hold")) {
    if (!b["hold"].is_string()) return failStep("\"hold\" names a button");
    std::string name = b["hold"].get<std::string>();
    bool was = e.input().held.count(name) > 0;
    e.input().Hold(name, was);
    holds_.push_back({name, time + std::max(length, 1e-6), 1});
  } else if (b.contains("press")) {
    if (!b["press"].is_string()) return failStep("\"press\" names a key or button");
    std::string name = b["press"].get<std::string>();
    if (auto key = KeyNamed(name)) {
      e.input().keysPressed.insert(*key);
    } else {
      e.input().Hold(name, e.input().held.count(name) > 0);
    }
  } else if (b.contains("axis") || b.contains("move")) {
    auto setAxis = [&](const std::string& name, float v) {
      e.input().axes[name] = v;
      axes_.push_back({name, time + std::max(length, 1e-6), v});
    };
    if (b.contains("axis")) {
      if (!b["axis"].is_string() || !b.contains("value") || !b["value"].is_number())
        return failStep("\"axis\" needs an axis name and a number \"value\"");
      setAxis(b["axis"].get<std::string>(), b["value"].get<float>());
    } else {
      const Json& m = b["move"];
      if (!m.is_array() || m.size() != 2 || !m[0].is_number() || !m[1].is_number())
        return failStep("\"move\" is [sideways, forward] walker input");
      setAxis("Horizontal", m[0].get<float>());
      setAxis("Vertical", m[1].get<float>());
    }
  } else if (b.contains("click")) {
    ObjectData* o = b["click"].is_string() ? Find(e, b["click"].get<std::string>()) : nullptr;
    if (!o) return failStep("no object " + Show(b["click"]) + " to click");
    Ref<Button> button = SceneObject(o->id).GetComponent<Button>();
    if (!button.raw()) return failStep("object '" + o->name + "' has no Button");
    e.QueueInterfaceEvent([button] {
      if (button) button->Click();
    });
    e.NoteInterfaceInput({{"click", o->name}});
  } else if (b.contains("pointer")) {
    // The pointer moves before the frame; the interface pass sees where it is.
    const Json& p = b["pointer"];
    if (p.is_null()) {
      e.input().pointer.reset();
    } else if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
      e.input().pointer = Vec2(p[0].get<float>(), p[1].get<float>());
    } else if (ObjectData* o = p.is_string() ? Find(e, p.get<std::string>()) : nullptr) {
      const PixelRect r = ResolveScreenRect(e.world(), o->id, static_cast<float>(Screen::Width()),
                                            static_cast<float>(Screen::Height()));
      e.input().pointer = Vec2(r.x + r.w / 2, r.y + r.h / 2);
    } else {
      return failStep("\"pointer\" is [x, y] in pixels, an object id to point at, or null");
    }
  } else if (b.contains("slide")) {
    ObjectData* o = b["slide"].is_string() ? Find(e, b["slide"].get<std::string>()) : nullptr;
    if (!o) return failStep("no object " + Show(b["slide"]) + " to slide");
    Ref<Slider> slider = SceneObject(o->id).GetComponent<Slider>();
    if (!slider.raw() || !b.contains("value") || !b["value"].is_number())
      return failStep("\"slide\" needs a Slider object and a number \"value\"");
    const float value = b["value"].get<float>();
    e.QueueInterfaceEvent([slider, value] {
      if (slider) slider->SetValue(value);
    });
    e.NoteInterfaceInput({{"slide", o->name}, {"value", value}});
  } else if (b.contains("close_dialog")) {
    if (!CloseConsentDialog(e)) return failStep("no dialog is open");
  } else if (b.contains("answer_reset")) {
    if (!b["answer_reset"].is_boolean()) return failStep("\"answer_reset\" must be true or false");
    if (!AnswerDeleteAll(e, b["answer_reset"].get<bool>()))
      return failStep("no reset question is up");
  } else if (b.contains("call")) {
    const Json& c = b["call"];
    if (!c.is_object() || !c.contains("target") || !c.contains("op"))
      return failStep("\"call\" needs \"target\" and \"op\"");
    ObjectData* o = Find(e, c.value("target", ""));
    if (!o) return failStep("no object " + Show(c["target"]));
    std::string cls = c.value("component", "");
    std::string op = c.value("op", "");
    Arg arg = c.contains("arg") ? detail::ArgFromJson(c["arg"]) : Arg();
    bool called = false;
    for (Component* comp : std::vector<Component*>(o->components)) {
      if (!cls.empty() && comp->classInfo().name != cls) continue;
      if (const OpInfo* info = comp->classInfo().FindOp(op)) {
        e.Invoke(*comp, *info, arg);
        called = true;
        break;
      }
    }
    if (!called) return failStep("object '" + o->name + "' has no operation '" + op + "'");
  } else if (b.contains("teleport")) {
    ObjectData* o = b["teleport"].is_string() ? Find(e, b["teleport"].get<std::string>()) : nullptr;
    if (!o || !b.contains("to") || !IsVec3(b["to"]))
      return failStep("\"teleport\" needs an object and \"to\": [x, y, z]");
    const Json& t = b["to"];
    SceneObject(o->id).SetPosition(Vec3(t[0].get<float>(), t[1].get<float>(), t[2].get<float>()));
    e.trace().Emit(TraceKind::Teleport, o->name, fmt::format("{} moved to {}", o->name, t.dump()));
  } else if (b.contains("look")) {
    ObjectData* o = b["look"].is_string() ? Find(e, b["look"].get<std::string>()) : nullptr;
    if (!o || !b.contains("euler") || !IsVec3(b["euler"]))
      return failStep("\"look\" needs an object and \"euler\": [x, y, z]");
    const Json& r = b["euler"];
    SceneObject(o->id).SetLocalRotation(
        Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
  } else if (b.contains("expect")) {
    std::string diff = Expect(e, b["expect"]);
    if (!diff.empty()) {
      failures_.push_back(Describe(s, frame, time) + ": expected " + diff);
      e.trace().Emit(TraceKind::ExpectFailed, "", diff);
    } else {
      e.trace().Emit(TraceKind::Expect, "", "as expected: " + b["expect"].dump());
    }
  } else if (b.contains("stop")) {
    stop_ = true;
  } else if (b.contains("restart")) {
    restart_ = true;
  } else {
    for (auto& [key, handler] : ExtraSteps())
      if (b.contains(key)) {
        std::string err = handler(e, b);
        if (!err.empty()) failStep(err);
        return;
      }
  }
}

std::string Script::Expect(Engine& e, const Json& want) {
  std::vector<std::string> diffs;
  auto object = [&](const std::string& id) -> ObjectData* {
    ObjectData* o = Find(e, id);
    if (!o) diffs.push_back("an object '" + id + "' (there is none)");
    return o;
  };
  // Each key names an object; `read` gives the flag it shows, `say` words a difference.
  auto eachFlag = [&](const Json& flags, auto read, const char* say) {
    for (auto o = flags.begin(); o != flags.end(); ++o) {
      ObjectData* d = object(o.key());
      if (!d) continue;
      bool got = read(SceneObject(d->id));
      if (got != o.value().get<bool>())
        diffs.push_back(fmt::format(fmt::runtime(say), o.key(), o.value().dump(), got));
    }
  };
  for (auto it = want.begin(); it != want.end(); ++it) {
    const std::string& kind = it.key();
    const Json& w = it.value();
    if (kind == "active" || kind == "visible" || kind == "exists") {
      for (auto o = w.begin(); o != w.end(); ++o) {
        ObjectData* d = Find(e, o.key());
        bool got = kind == "exists"   ? d != nullptr
                   : d == nullptr     ? false
                   : kind == "active" ? d->activeSelf
                                      : d->activeInHierarchy;
        if (kind != "exists" && !d) {
          diffs.push_back("an object '" + o.key() + "' (there is none)");
          continue;
        }
        if (got != o.value().get<bool>())
          diffs.push_back(
              fmt::format("{} of '{}' to be {}, it is {}", kind, o.key(), o.value().dump(), got));
      }
    } else if (kind == "text") {
      for (auto o = w.begin(); o != w.end(); ++o) {
        ObjectData* d = object(o.key());
        if (!d) continue;
        Ref<TextLabel> label = SceneObject(d->id).GetComponent<TextLabel>();
        std::string got = label.raw() ? label.raw()->text() : "<no label>";
        if (got != o.value().get<std::string>())
          diffs.push_back(
              fmt::format("text of '{}' to be {}, it is \"{}\"", o.key(), o.value().dump(), got));
      }
    } else if (kind == "setting") {
      for (auto k = w.begin(); k != w.end(); ++k) {
        auto& store = e.settings();
        std::string got = "absent";
        bool ok;
        if (k.value().is_null()) {
          ok = !store.HasKey(k.key());
          if (auto i = store.GetInt(k.key())) got = std::to_string(*i);
          if (auto f = store.GetFloat(k.key())) got = fmt::format("{}", *f);
        } else if (k.value().is_number_integer()) {
          auto i = store.GetInt(k.key());
          ok = i && *i == k.value().get<int>();
          if (i)
            got = std::to_string(*i);
          else if (auto f = store.GetFloat(k.key()))
            got = fmt::format("{} (a float)", *f);
        } else {
          auto f = store.GetFloat(k.key());
          ok = f && Near(*f, k.value().get<double>());
          if (f)
            got = fmt::format("{}", *f);
          else if (auto i = store.GetInt(k.key()))
            got = fmt::format("{} (an integer)", *i);
        }
        if (!ok)
          diffs.push_back(
              fmt::format("setting {} to be {}, it is {}", k.key(), k.value().dump(), got));
      }
    } else if (kind == "scene") {
      if (e.activeSceneName() != w.get<std::string>())
        diffs.push_back(fmt::format("scene {}, it is '{}'", w.dump(), e.activeSceneName()));
    } else if (kind == "time_scale") {
      if (!Near(e.timeScale(), w.get<double>()))
        diffs.push_back(fmt::format("time scale {}, it is {}", w.dump(), e.timeScale()));
    } else if (kind == "listener_volume") {
      if (!Near(e.listenerVolume(), w.get<double>()))
        diffs.push_back(fmt::format("listener volume {}, it is {}", w.dump(), e.listenerVolume()));
    } else if (kind == "log") {
      std::vector<std::string> lines;
      if (w.is_array())
        for (const Json& l : w) lines.push_back(l.get<std::string>());
      else
        lines.push_back(w.get<std::string>());
      for (const std::string& l : lines)
        if (!e.trace().Logged(l)) diffs.push_back("log line \"" + l + "\" (not seen)");
    } else if (kind == "interactable") {
      eachFlag(
          w,
          [](SceneObject o) {
            Ref<Button> b = o.GetComponent<Button>();
            return b.raw() && b.raw()->interactable();
          },
          "button '{}' interactable {}, it is {}");
    } else if (kind == "image") {
      eachFlag(
          w,
          [](SceneObject o) {
            Ref<Image> img = o.GetComponent<Image>();
            return img.raw() && img.raw()->enabled();
          },
          "image of '{}' enabled {}, it is {}");
    } else if (kind == "image_color") {
      // {"image_color": {"fade": [0, 0, 0, 0.5]}} or {"fade": {"at": [...], "tolerance": t}}
      for (auto o = w.begin(); o != w.end(); ++o) {
        ObjectData* d = object(o.key());
        if (!d) continue;
        Ref<Image> img = SceneObject(d->id).GetComponent<Image>();
        const Json& v = o.value();
        const Json& at = v.is_object() && v.contains("at") ? v["at"] : v;
        if (!img.raw() || !at.is_array() || at.size() != 4) {
          diffs.push_back("an Image on '" + o.key() + "' and a colour [r, g, b, a], not " +
                          at.dump());
          continue;
        }
        const float tol = v.is_object() ? v.value("tolerance", 0.01f) : 0.01f;
        const Color c = img.raw()->color();
        const float have[] = {c.r, c.g, c.b, c.a};
        bool near = true;
        for (int i = 0; i < 4; ++i)
          near = near && at[i].is_number() && std::abs(have[i] - at[i].get<float>()) <= tol;
        if (!near)
          diffs.push_back(
              fmt::format("image of '{}' coloured {} (within {}), it is [{:.3f}, {:.3f}, "
                          "{:.3f}, {:.3f}]",
                          o.key(), at.dump(), tol, c.r, c.g, c.b, c.a));
      }
    } else if (kind == "position") {
      for (auto o = w.begin(); o != w.end(); ++o) {
        ObjectData* d = object(o.key());
        if (!d) continue;
        Vec3 p = e.world().WorldPosition(*d);
        const Json& v = o.value();
        float tol = 0.01f;
        const Json& at = v.is_object() && v.contains("at") ? v["at"] : v;
        if (!IsVec3(at)) {
          diffs.push_back("a position [x, y, z] for '" + o.key() + "', not " + at.dump());
          continue;
        }
        if (v.is_object() && v.contains("tolerance")) tol = v["tolerance"].get<float>();
        Vec3 want3(at[0].get<float>(), at[1].get<float>(), at[2].get<float>());
        if (glm::length(p - want3) > tol)
          diffs.push_back(fmt::format("'{}' at {} (within {}), it is at [{:.3f}, {:.3f}, {:.3f}]",
                                      o.key(), at.dump(), tol, p.x, p.y, p.z));
      }
    } else if (kind == "material") {
      // {"material": {"camera": {"_Intensity": 1, "flip_up": null}}}: float properties of
      // the object's post-process effect; null means the property was never written.
      for (auto o = w.begin(); o != w.end(); ++o) {
        ObjectData* d = object(o.key());
        if (!d) continue;
        Ref<PostProcessEffect> fx = SceneObject(d->id).GetComponent<PostProcessEffect>();
        if (!fx.raw()) {
          diffs.push_back("a post-process effect on '" + o.key() + "' (there is none)");
          continue;
        }
        const auto& floats = fx.raw()->material().floats();
        for (auto p = o.value().begin(); p != o.value().end(); ++p) {
          if (!p.value().is_null() && !p.value().is_number()) {
            diffs.push_back("material " + p.key() + " given as a number or null");
            continue;
          }
          auto got = floats.find(p.key());
          bool written = got != floats.end();
          bool ok = p.value().is_null() ? !written
                                        : written && Near(got->second, p.value().get<double>());
          if (!ok)
            diffs.push_back(fmt::format("material {} of '{}' to be {}, it is {}", p.key(), o.key(),
                                        p.value().dump(),
                                        written ? fmt::format("{}", got->second) : "unwritten"));
        }
      }
    } else if (kind == "label") {
      bool found = false;
      for (const DrawnLabel& l : e.drawnLabels())
        if (l.text == w.get<std::string>()) found = true;
      if (!found)
        diffs.push_back("an on-screen label \"" + w.get<std::string>() + "\" (none drawn)");
    } else if (kind == "no_label") {
      for (const DrawnLabel& l : e.drawnLabels())
        if (l.text == w.get<std::string>())
          diffs.push_back("no label \"" + l.text + "\", it is drawn");
    } else if (kind == "dialog") {
      if (e.services().dialogOpen != w.get<bool>())
        diffs.push_back(fmt::format("dialog open {}, it is {}", w.dump(), e.services().dialogOpen));
    } else if (kind == "trace") {
      // {"trace": "substring"}: some event of the run so far mentions it.
      if (!e.trace().Mentioned(w.get<std::string>()))
        diffs.push_back("an event mentioning \"" + w.get<std::string>() + "\" (none)");
    } else if (auto x = ExtraExpects().find(kind); x != ExtraExpects().end()) {
      std::string d = x->second(e, w);
      if (!d.empty()) diffs.push_back(d);
    } else {
      diffs.push_back("a known expectation, not \"" + kind + "\"");
    }
  }
  std::string out;
  for (const std::string& d : diffs) out += (out.empty() ? "" : "; ") + d;
  return out;
}

}  // namespace fp::engine
