/*
 * Puts a clip's pose at one moment onto scene objects. For each track, ApplyTracks finds the
 * target by walking child names down from the root, takes the interpolated value from SampleTrack,
 * and writes it to the target's local pose or its tint. Nothing is remembered between calls; the
 * caller supplies the time and decides what to do with the fault returned.
 */
#include "engine/animation_tracks.h"

#include <fmt/format.h>

#include "platform/ui.h"

namespace fp::engine {

namespace {

const char* PropertyName(TrackProperty p) {
  switch (p) {
    case TrackProperty::Position:
      return "position";
    case TrackProperty::Rotation:
      return "rotation";
    case TrackProperty::Scale:
      return "scale";
    case TrackProperty::Color:
      return "color";
    case TrackProperty::Alpha:
      return "alpha";
  }
  return "?";
}

// Copies made from a template carry a "#n" after their authored id, children too.
bool NameMatches(const std::string& name, std::string_view id) {
  // The '#' must come straight after the id: "door" matches "door" and "door#3" but not "doorway".
  return name == id ||
         (name.size() > id.size() && name.compare(0, id.size(), id) == 0 && name[id.size()] == '#');
}

// Each step looks only at direct children and takes the first match. An empty path is the root
// itself. For "arm/hand" the ids are cut at 0 to 3 and 4 to 8. A step without a match ends the
// walk with null.
ObjectData* FindByPath(World& world, ObjectData& root, const std::string& path) {
  ObjectData* at = &root;
  std::size_t start = 0;
  while (at && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view id(path.data() + start, end - start);
    ObjectData* next = nullptr;
    for (ObjectId c : at->children)
      if (ObjectData* child = world.Get(c); child && NameMatches(child->name, id)) {
        next = child;
        break;
      }
    at = next;
    start = end + 1;
  }
  return at;
}

// Colour and alpha go to the target's Image, else to its label's screen rectangle.
Color* TintOf(ObjectData& o, Image*& image) {
  // The caller has three cases: image set and null returned, a rectangle's colour returned, or
  // both null when there is nothing to tint.
  image = nullptr;
  for (Component* c : o.components)
    if (auto* i = dynamic_cast<Image*>(c)) {
      image = i;
      return nullptr;
    }
  bool hasLabel = false;
  ScreenRect* rect = nullptr;
  for (Component* c : o.components) {
    if (dynamic_cast<TextLabel*>(c)) hasLabel = true;
    if (auto* r = dynamic_cast<ScreenRect*>(c)) rect = r;
  }
  return hasLabel && rect ? &rect->color : nullptr;
}

}  // namespace

std::array<float, 4> SampleTrack(const AnimationTrack& track, float time) {
  const auto& keys = track.keys;
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave a time after the first key and before the last, so this search stops
  // inside the list.
  std::size_t i = 1;
  while (keys[i].time < time) ++i;
  const AnimationKey& a = keys[i - 1];
  const AnimationKey& b = keys[i];
  // With keys of 10 at 1 s and 20 at 3 s, time 1.5 gives f = 0.25 and the value 12.5.
  const float span = b.time - a.time;
  const float f = span > 0 ? (time - a.time) / span : 1.0f;
  std::array<float, 4> out{};
  for (int k = 0; k < 4; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
  return out;
}

std::string ApplyTracks(World& world, ObjectData& root, const AnimationClip& clip, float time) {
  std::string fault;
  for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
    const AnimationTrack& track = clip.tracks[t];
    // Keeps the first reason only; later tracks are still applied. Tracks are numbered from 1 in
    // the message.
    auto report = [&](const std::string& why) {
      if (fault.empty())
        fault = fmt::format("object '{}', clip '{}', track {} ({} of '{}'): {}", root.name,
                            clip.name, t + 1, PropertyName(track.property), track.path, why);
    };
    ObjectData* target = FindByPath(world, root, track.path);
    if (!target) {
      report("no child object on that path");
      continue;
    }
    const std::array<float, 4> v = SampleTrack(track, time);
    switch (track.property) {
      case TrackProperty::Position:
        target->localPosition = Vec3(v[0], v[1], v[2]);
        world.NoteChange(*target);
        break;
      case TrackProperty::Rotation:
        target->localRotation = Euler(v[0], v[1], v[2]);
        world.NoteChange(*target);
        break;
      case TrackProperty::Scale:
        target->localScale = Vec3(v[0], v[1], v[2]);
        world.NoteChange(*target);
        break;
      case TrackProperty::Color:
      case TrackProperty::Alpha: {
        Image* image = nullptr;
        Color* tint = TintOf(*target, image);
        if (!image && !tint) {
          report("the object has no Image, nor a TextLabel with a ScreenRect");
          break;
        }
        // Starting from the present colour lets an alpha track change a alone. When a color and an
        // alpha track share a target, the later in the list decides its alpha.
        Color c = image ? image->color() : *tint;
        if (track.property == TrackProperty::Color)
          c = Color{v[0], v[1], v[2], v[3]};
        else
          c.a = v[0];
        if (image)
          image->AnimateColor(c);
        else
          *tint = c;
        break;
      }
    }
  }
  return fault;
}

}  // namespace fp::engine
