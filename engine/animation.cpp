// Animators and the legacy clip player. A clip runs for its length in scaled seconds
// and calls its events by name when it reaches their times.
#include "platform/animation.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "platform/describe.h"
#include "platform/time.h"

namespace fp {

template <>
struct FieldCodec<AnimationEvent> {
  static const char* Type() { return "animation event"; }
  static void Read(AnimationEvent& v, const Json& j, FieldContext& ctx) {
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string())
      throw FieldError{"an event needs an \"op\": " + j.dump()};
    v.op = j["op"].get<std::string>();
    v.time = j.value("time", 1e9f);  // no time: at the end of the clip
    if (j.contains("arg")) FieldCodec<std::string>::Read(v.arg, j["arg"], ctx);
    if (j.contains("target")) FieldCodec<ObjectRef>::Read(v.target, j["target"], ctx);
  }
  static Json Write(const AnimationEvent& v) {
    Json j{{"op", v.op}, {"time", v.time}};
    if (!v.arg.empty()) j["arg"] = v.arg;
    if (v.target.raw().Alive()) j["target"] = v.target.raw().Name();
    return j;
  }
  static void Stamp(AnimationEvent& v, const char*) { v.target.set_field("event target"); }
};

template <>
struct FieldCodec<AnimationClip> {
  static const char* Type() { return "animation clip"; }
  static void Read(AnimationClip& v, const Json& j, FieldContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
      throw FieldError{"a clip needs a \"name\": " + j.dump()};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "name" && it.key() != "trigger" && it.key() != "bool" &&
          it.key() != "length" && it.key() != "events")
        throw FieldError{"unknown clip key \"" + it.key() + "\""};
    v.name = j["name"].get<std::string>();
    v.trigger = j.value("trigger", "");
    v.boolean = j.value("bool", "");
    if (j.contains("length")) FieldCodec<float>::Read(v.length, j["length"], ctx);
    if (j.contains("events"))
      FieldCodec<std::vector<AnimationEvent>>::Read(v.events, j["events"], ctx);
  }
  static Json Write(const AnimationClip& v) {
    Json j{{"name", v.name}, {"length", v.length}};
    if (!v.trigger.empty()) j["trigger"] = v.trigger;
    if (!v.boolean.empty()) j["bool"] = v.boolean;
    j["events"] = FieldCodec<std::vector<AnimationEvent>>::Write(v.events);
    return j;
  }
  static void Stamp(AnimationClip& v, const char* n) {
    for (auto& e : v.events) FieldCodec<AnimationEvent>::Stamp(e, n);
  }
};

namespace {
engine::Engine& E() { return engine::Engine::Current(); }
std::string NameOf(const Component& c) { return c.object().Alive() ? c.object().Name() : "?"; }
}  // namespace

void Animator::Describe(Describer<Animator>& d) { d.Field("clips", &Animator::clips); }

bool Animator::HasTrigger(std::string_view name) const {
  for (const auto& c : clips)
    if (c.trigger == name) return true;
  return false;
}

void Animator::SetTrigger(std::string_view name) {
  bool known = HasTrigger(name);
  E().trace().Emit(
      "animator-trigger", NameOf(*this),
      fmt::format("{} trigger {}{}", NameOf(*this), name, known ? "" : " (no clip listens)"),
      std::string(name));
  if (known &&
      std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end())
    pendingTriggers_.emplace_back(name);
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  bool changed = it == bools_.end() || it->second != value;
  E().trace().State(changed, "animator-bool", NameOf(*this),
                    fmt::format("{} {} = {}", NameOf(*this), name, value),
                    nlohmann::json{{std::string(name), value}});
  bools_[std::string(name)] = value;
  if (changed && value)
    for (const auto& c : clips)
      if (c.boolean == name) Begin(c);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Begin(const AnimationClip& clip) {
  playing_ = clip.name;
  clipTime_ = 0;
  nextEvent_ = 0;
  E().trace().Emit("animation", NameOf(*this), fmt::format("{} plays {}", NameOf(*this), clip.name),
                   clip.name);
}

void Animator::OnAfterFrame() { Advance(Time::Delta()); }

void Animator::Advance(float dt) {
  // Triggers set since the last update start their clips now. A trigger for the clip
  // already playing is used up without starting it over, so a fade set again every
  // frame still reaches its end.
  std::vector<std::string> triggers;
  triggers.swap(pendingTriggers_);
  for (const auto& t : triggers)
    for (const auto& c : clips)
      if (c.trigger == t && playing_ != c.name) Begin(c);
  if (playing_.empty()) return;
  const AnimationClip* clip = nullptr;
  for (const auto& c : clips)
    if (c.name == playing_) clip = &c;
  if (!clip) return;
  clipTime_ += dt;
  const ObjectId self = object().Id();
  const std::string playing = playing_;
  while (nextEvent_ < clip->events.size()) {
    const AnimationEvent& ev = clip->events[nextEvent_];
    const float at = std::min(ev.time, clip->length);
    if (clipTime_ < at) break;
    ++nextEvent_;
    SceneObject target = ev.target.raw().Alive() ? ev.target.raw() : SceneObject(self);
    if (!target.Alive()) return;
    target.SendMessage(ev.op, ev.arg.empty() ? Arg() : Arg::String(ev.arg));
    if (!SceneObject(self).Alive() || playing_ != playing) return;
  }
  if (clipTime_ >= clip->length && nextEvent_ >= clip->events.size()) playing_.clear();
}

void ClipAnimation::Describe(Describer<ClipAnimation>& d) {
  d.Field("clips", &ClipAnimation::clips);
}

void ClipAnimation::CrossFade(std::string_view clip, float seconds) {
  bool known = false;
  for (const auto& c : clips)
    if (c.name == clip) known = true;
  E().trace().Emit("cross-fade", NameOf(*this),
                   fmt::format("{} cross-fades to {} over {} s{}", NameOf(*this), clip, seconds,
                               known ? "" : " (no such clip)"),
                   std::string(clip));
  if (known) playing_ = std::string(clip);
}

}  // namespace fp
