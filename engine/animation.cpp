// Animators and the legacy clip player. A clip runs for its length in scaled seconds,
// samples its tracks every frame it plays and calls its events by name when it
// reaches their times.
#include "platform/animation.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation_tracks.h"
#include "engine/engine.h"
#include "platform/describe.h"
#include "platform/time.h"

namespace fp {

using engine::StateEvent;
using engine::TraceKind;

// Reads one entry of a clip's "events" and writes it back. Only "op" is required. Value leaves out
// an empty argument and a target that is not alive, and Advance then sends the event to the
// animator's own object.
template <>
struct FieldCodec<AnimationEvent> {
  static const char* Type() { return "animation event"; }
  static void Read(AnimationEvent& v, const Json& j, FieldContext& ctx) {
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string())
      throw FieldError{"an event needs an \"op\": " + j.dump()};
    v.op = j["op"].get<std::string>();
    // Advance lowers an event's time to the clip's length, so 1e9 in a clip of 2 s is sent at 2 s.
    // The number is written back as it is and reads the same again.
    v.time = j.value("time", 1e9f);  // no time: at the end of the clip
    if (j.contains("arg")) FieldCodec<std::string>::Read(v.arg, j["arg"], ctx);
    if (j.contains("target")) FieldCodec<ObjectRef>::Read(v.target, j["target"], ctx);
  }
  static void Write(const AnimationEvent& v, Json& out) { out = Value(v); }
  static Json Value(const AnimationEvent& v) {
    Json j{{"op", v.op}, {"time", v.time}};
    if (!v.arg.empty()) j["arg"] = v.arg;
    if (v.target.raw().Alive()) j["target"] = v.target.raw().Name();
    return j;
  }
  static void Stamp(AnimationEvent& v, const char*) { v.target.set_field("event target"); }
};

namespace {
// Read and Value share this table, so a name that loads is also the name saved. A new property
// needs a row here, its count in ValuesOf, and a case in both PropertyName and ApplyTracks.
const std::pair<const char*, TrackProperty> kProperties[] = {{"position", TrackProperty::Position},
                                                             {"rotation", TrackProperty::Rotation},
                                                             {"scale", TrackProperty::Scale},
                                                             {"color", TrackProperty::Color},
                                                             {"alpha", TrackProperty::Alpha}};
}  // namespace

// How many numbers follow the time in a key. It must not exceed 4, the size of a key's value
// array, since Read fills that array up to this count.
int ValuesOf(TrackProperty property) {
  switch (property) {
    case TrackProperty::Color:
      return 4;
    case TrackProperty::Alpha:
      return 1;
    default:
      return 3;
  }
}

// Reads and writes one track. Keys are checked against the property, so "property" has to be
// settled before "keys" is looked at. The other code relies on what is refused here: a track that
// was read has at least one key, and its keys are in time order.
template <>
struct FieldCodec<AnimationTrack> {
  static const char* Type() { return "animation track"; }
  static void Read(AnimationTrack& v, const Json& j, FieldContext&) {
    if (!j.is_object()) throw FieldError{"a track must be an object: " + j.dump()};
    // An unknown key is an error, so a misspelt "keys" or "path" stops the load with its name
    // rather than being passed over.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "path" && it.key() != "property" && it.key() != "keys")
        throw FieldError{"unknown track key \"" + it.key() + "\""};
    if (j.contains("path") && !j["path"].is_string())
      throw FieldError{"a track's \"path\" must be a string of object ids joined by /"};
    v.path = j.value("path", "");
    bool known = false;
    if (j.contains("property") && j["property"].is_string())
      for (const auto& [name, p] : kProperties)
        if (j["property"].get<std::string>() == name) {
          v.property = p;
          known = true;
        }
    if (!known)
      throw FieldError{"a track's \"property\" must be position, rotation, scale, color or alpha"};
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      throw FieldError{"a track needs \"keys\": [[time, value...], ...]"};
    const int n = ValuesOf(v.property);
    // Emptied first, so reading into a track that already has keys replaces them; the order check
    // below also compares with the last key kept.
    v.keys.clear();
    for (const Json& k : j["keys"]) {
      // A position key such as [0.5, 1, 2, 3] has 4 elements and an alpha key such as [0.5, 1] has
      // 2. Once shaped is false the loop below does not index k, which may not even be an array.
      bool shaped = k.is_array() && static_cast<int>(k.size()) == n + 1;
      for (std::size_t i = 0; shaped && i < k.size(); ++i) shaped = k[i].is_number();
      if (!shaped)
        throw FieldError{fmt::format("a {} key is [time, {} number{}], found {}",
                                     j["property"].get<std::string>(), n, n == 1 ? "" : "s",
                                     k.dump())};
      AnimationKey key;
      key.time = k[0].get<float>();
      for (int i = 0; i < n; ++i) key.value[i] = k[i + 1].get<float>();
      // SampleTrack searches forward and needs times that never fall. Equal times are allowed and
      // make a jump: with keys at 1 s of value 1 and then 5, time 1 gives 1 and any later time
      // starts from 5.
      if (!std::isfinite(key.time) || (!v.keys.empty() && key.time < v.keys.back().time))
        throw FieldError{"track keys must be in time order, found " + k.dump()};
      v.keys.push_back(key);
    }
  }
  static void Write(const AnimationTrack& v, Json& out) { out = Value(v); }
  static Json Value(const AnimationTrack& v) {
    const char* property = "position";
    for (const auto& [name, p] : kProperties)
      if (p == v.property) property = name;
    Json keys = Json::array();
    for (const AnimationKey& k : v.keys) {
      Json key = Json::array({k.time});
      for (int i = 0; i < ValuesOf(v.property); ++i) key.push_back(k.value[i]);
      keys.push_back(key);
    }
    return Json{{"path", v.path}, {"property", property}, {"keys", keys}};
  }
};

// Reads and writes a whole clip, handing events and tracks to their own codecs. "trigger" and
// "bool" become empty when left out, while the other optional keys leave the member as it was.
// Value writes the name, length and events in every case and the rest only when set.
template <>
struct FieldCodec<AnimationClip> {
  static const char* Type() { return "animation clip"; }
  static void Read(AnimationClip& v, const Json& j, FieldContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
      throw FieldError{"a clip needs a \"name\": " + j.dump()};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "name" && it.key() != "trigger" && it.key() != "bool" &&
          it.key() != "autoPlay" && it.key() != "loop" && it.key() != "length" &&
          it.key() != "events" && it.key() != "tracks")
        throw FieldError{"unknown clip key \"" + it.key() + "\""};
    v.name = j["name"].get<std::string>();
    v.trigger = j.value("trigger", "");
    v.boolean = j.value("bool", "");
    if (j.contains("autoPlay")) FieldCodec<bool>::Read(v.autoPlay, j["autoPlay"], ctx);
    if (j.contains("loop")) FieldCodec<bool>::Read(v.loop, j["loop"], ctx);
    if (j.contains("length")) FieldCodec<float>::Read(v.length, j["length"], ctx);
    if (j.contains("events"))
      FieldCodec<std::vector<AnimationEvent>>::Read(v.events, j["events"], ctx);
    if (j.contains("tracks"))
      FieldCodec<std::vector<AnimationTrack>>::Read(v.tracks, j["tracks"], ctx);
    // A looping clip of no length would start over without end within one frame.
    if (v.loop && !(v.length > 0)) throw FieldError{"a looping clip needs a length above 0"};
  }
  static void Write(const AnimationClip& v, Json& out) { out = Value(v); }
  static Json Value(const AnimationClip& v) {
    Json j{{"name", v.name}, {"length", v.length}};
    if (!v.trigger.empty()) j["trigger"] = v.trigger;
    if (!v.boolean.empty()) j["bool"] = v.boolean;
    if (v.autoPlay) j["autoPlay"] = true;
    if (v.loop) j["loop"] = true;
    FieldCodec<std::vector<AnimationEvent>>::Write(v.events, j["events"]);
    if (!v.tracks.empty()) FieldCodec<std::vector<AnimationTrack>>::Write(v.tracks, j["tracks"]);
    return j;
  }
  // Only events hold object references, so they alone need stamping; tracks name their objects by
  // path.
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

// Queues the trigger; the clip starts in the next Advance. Setting the same name twice before then
// counts once. A name no clip listens for is traced but not queued, so it cannot start anything
// later.
void Animator::SetTrigger(std::string_view name) {
  bool known = HasTrigger(name);
  E().trace().Emit(
      TraceKind::AnimatorTrigger, NameOf(*this),
      fmt::format("{} trigger {}{}", NameOf(*this), name, known ? "" : " (no clip listens)"),
      std::string(name));
  if (known &&
      std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end())
    pendingTriggers_.emplace_back(name);
}

// A clip starts only when its flag turns true. Setting true again does nothing, and false stops
// nothing. The first set of a flag counts as a change even when the value is false. If several
// clips name the flag, each one replaces the one before and the last keeps playing.
void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  bool changed = it == bools_.end() || it->second != value;
  // Behaviours set their animators' flags every frame: described only when traced.
  E().trace().State(changed, TraceKind::AnimatorBool, [&] {
    return StateEvent{NameOf(*this), fmt::format("{} {} = {}", NameOf(*this), name, value),
                      nlohmann::json{{std::string(name), value}}};
  });
  bools_[std::string(name)] = value;
  if (changed && value)
    for (const auto& c : clips)
      if (c.boolean == name) Begin(c);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Replaces whatever was playing, whose remaining events are then never sent. Only the name is
// kept, and Advance looks the clip up again on every call. Nothing is sampled here, so the first
// pose appears with the next Advance.
void Animator::Begin(const AnimationClip& clip, bool traced) {
  playing_ = clip.name;
  clipTime_ = 0;
  nextEvent_ = 0;
  reported_ = false;
  if (traced)
    E().trace().Emit(TraceKind::Animation, NameOf(*this),
                     fmt::format("{} plays {}", NameOf(*this), clip.name), clip.name);
}

// Starts the first clip marked autoPlay and ignores any others, since only one clip plays at a
// time.
void Animator::Activated() {
  // A clip that plays by itself is part of the object's look, not something the game
  // did: it starts without a trace line.
  for (const auto& c : clips)
    if (c.autoPlay) {
      Begin(c, false);
      return;
    }
}

namespace {
// Samples a clip's tracks onto the animator's object; a bad track is reported once
// per start of the clip and the others still play.
void Sample(const Component& animator, const AnimationClip& clip, float time, bool& reported) {
  if (clip.tracks.empty()) return;
  engine::World& world = E().world();
  engine::ObjectData* root = world.Get(animator.object().Id());
  if (!root) return;
  std::string fault = engine::ApplyTracks(world, *root, clip, time);
  if (!fault.empty() && !reported) {
    reported = true;
    // Animator and ClipAnimation both sample through here, so the class name tells which
    // component's clips are at fault.
    E().ReportFault(std::string(animator.classInfo().name) + ", field 'clips': " + fault);
  }
}
}  // namespace

void Animator::OnAfterFrame() { Advance(Time::Delta()); }

// One step of the player: start triggered clips, move the clock, pose the object, send the events
// now due, then stop or wrap. The pose is written before the events, so a receiver sees the object
// as it is at this time.
void Animator::Advance(float dt) {
  // Triggers set since the last update start their clips now. A trigger for the clip
  // already playing is used up without starting it over, so a fade set again every
  // frame still reaches its end.
  std::vector<std::string> triggers;
  // Taking the whole queue at once means a trigger set by an event's receiver further down waits
  // for the next call.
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
  // Capped at the length, so a clip of 1 s whose clock has reached 1.03 still shows its exact
  // final pose.
  Sample(*this, *clip, std::min(clipTime_, clip->length), reported_);
  // Copied because a receiver may destroy this object or begin another clip. After a message the
  // id is checked first, and members are read only if the object is still alive.
  const ObjectId self = object().Id();
  const std::string playing = playing_;
  // Events go out in list order, not sorted by time: with 0.8 listed before 0.2, both are sent
  // once the clock reaches 0.8.
  while (nextEvent_ < clip->events.size()) {
    const AnimationEvent& ev = clip->events[nextEvent_];
    const float at = std::min(ev.time, clip->length);
    if (clipTime_ < at) break;
    // Moved on before the message, so that if the receiver restarts this clip, the 0 set by Begin
    // stands.
    ++nextEvent_;
    SceneObject target = ev.target.raw().Alive() ? ev.target.raw() : SceneObject(self);
    if (!target.Alive()) return;
    target.SendMessage(ev.op, ev.arg.empty() ? Arg() : Arg::String(ev.arg));
    // After a switch the clock and event index belong to the new clip, while the local clip
    // pointer is still the old one.
    if (!SceneObject(self).Alive() || playing_ != playing) return;
  }
  if (clipTime_ >= clip->length && nextEvent_ >= clip->events.size()) {
    if (!clip->loop) {
      // Clearing the name lets the same trigger start the clip again. The object keeps the last
      // pose sampled.
      playing_.clear();
      return;
    }
    // Keeps the overshoot: a clock of 1.25 in a clip of 1 s goes on from 0.25. A step spanning
    // several lengths still sends each event once, because the index goes back to 0 only here.
    clipTime_ = std::fmod(clipTime_, clip->length);
    nextEvent_ = 0;
  }
}

void ClipAnimation::Describe(Describer<ClipAnimation>& d) {
  d.Field("clips", &ClipAnimation::clips);
}

// The switch is immediate, and seconds appears only in the trace line. An unknown clip leaves the
// current one playing, and naming the current clip does not start it over.
void ClipAnimation::CrossFade(std::string_view clip, float seconds) {
  bool known = false;
  for (const auto& c : clips)
    if (c.name == clip) known = true;
  E().trace().Emit(TraceKind::CrossFade, NameOf(*this),
                   fmt::format("{} cross-fades to {} over {} s{}", NameOf(*this), clip, seconds,
                               known ? "" : " (no such clip)"),
                   std::string(clip));
  if (known && playing_ != clip) {
    playing_ = std::string(clip);
    clipTime_ = 0;
    reported_ = false;
  }
}

// Plays the first clip of the current name and sends no events. A clip that does not loop stays
// current after its end and is sampled at its length every frame, so its last pose is held.
void ClipAnimation::OnAfterFrame() {
  if (playing_.empty()) return;
  for (const auto& c : clips)
    if (c.name == playing_) {
      clipTime_ += Time::Delta();
      if (c.loop && c.length > 0 && clipTime_ >= c.length)
        clipTime_ = std::fmod(clipTime_, c.length);
      Sample(*this, c, std::min(clipTime_, c.length), reported_);
      return;
    }
}

}  // namespace fp
