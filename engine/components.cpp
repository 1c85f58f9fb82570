// The runtime's built-in components: what they hold, and the trace of what they show.
#include <fmt/format.h>

#include "engine/engine.h"
#include "platform/platform.h"

namespace fp {

using engine::StateEvent;
using engine::TraceKind;

using engine::Engine;
namespace {
// Current dereferences a plain pointer, so an engine must be current before a setter here runs;
// constructing an Engine or calling Step makes it so.
Engine& E() { return Engine::Current(); }
// Gives "?" once the object is gone, so a trace line can still be written for its component.
std::string NameOf(const Component& c) { return c.object().Alive() ? c.object().Name() : "?"; }
}  // namespace

// ---- labels, images, buttons, sliders ----

void TextLabel::Describe(Describer<TextLabel>& d) { d.Field("text", &TextLabel::text_); }
void TextLabel::SetText(std::string text) {
  // Counters and timers set their labels every frame, mostly to what they show already:
  // the write is described only when it is traced.
  const bool changed = text != text_;
  E().trace().State(changed, TraceKind::Text, [&] {
    return StateEvent{NameOf(*this), fmt::format("{} shows \"{}\"", NameOf(*this), text), text};
  });
  // Moved only after the trace call, whose closure reads the text by reference.
  text_ = std::move(text);
}

void Image::Describe(Describer<Image>& d) {
  d.Field("enabled", &Image::enabled_)
      .Field("color", &Image::color_)
      .Field("sprite", &Image::sprite);
}
void Image::SetEnabled(bool on) {
  // The comparison needs the old value, so the field is written after the trace call; showing an
  // image already shown counts as no change.
  E().trace().State(on != enabled_, TraceKind::Image, [&] {
    return StateEvent{NameOf(*this),
                      fmt::format("{} image {}", NameOf(*this), on ? "shown" : "hidden"), on};
  });
  enabled_ = on;
}
void Image::SetColor(Color c) {
  // Fades write their colour every frame, the same one once they are done.
  const bool changed = !(c == color_);
  // The readable line rounds to three decimals, while the event's data keeps the unrounded
  // components in the order r, g, b, a.
  E().trace().State(changed, TraceKind::ImageColor, [&] {
    return StateEvent{NameOf(*this),
                      fmt::format("{} colour ({:.3f}, {:.3f}, {:.3f}, {:.3f})", NameOf(*this), c.r,
                                  c.g, c.b, c.a),
                      nlohmann::json::array({c.r, c.g, c.b, c.a})};
  });
  color_ = c;
}

void Button::Describe(Describer<Button>& d) {
  d.Field("interactable", &Button::interactable_)
      .Field("onClick", &Button::onClick)
      .Field("onPointerEnter", &Button::onPointerEnter);
}
// Called by Engine::DispatchPointer when the hovered button changes. Unlike Click it does not look
// at interactable_, so a button that refuses clicks still runs its onPointerEnter calls.
void Button::PointerEnter() {
  if (!object().ActiveInHierarchy()) return;
  E().trace().Emit(TraceKind::PointerEnter, NameOf(*this),
                   fmt::format("pointer on {}", NameOf(*this)));
  onPointerEnter.Run();
}

void ScreenRect::Describe(Describer<ScreenRect>& d) {
  // Names are paired with enumerators explicitly, so reordering the enum leaves this table
  // correct; a new anchor needs a row of its own.
  d.Enum("anchor", &ScreenRect::anchor,
         {{"TopLeft", ScreenAnchor::TopLeft},
          {"Top", ScreenAnchor::Top},
          {"TopRight", ScreenAnchor::TopRight},
          {"Left", ScreenAnchor::Left},
          {"Center", ScreenAnchor::Center},
          {"Right", ScreenAnchor::Right},
          {"BottomLeft", ScreenAnchor::BottomLeft},
          {"Bottom", ScreenAnchor::Bottom},
          {"BottomRight", ScreenAnchor::BottomRight},
          {"Stretch", ScreenAnchor::Stretch}})
      .Field("offset", &ScreenRect::offset)
      .Field("size", &ScreenRect::size)
      .Field("fontSize", &ScreenRect::fontSize)
      .Field("color", &ScreenRect::color)
      .Enum("alignment", &ScreenRect::alignment,
            {{"Left", TextAlignment::Left},
             {"Center", TextAlignment::Center},
             {"Right", TextAlignment::Right}})
      .Field("fitBacking", &ScreenRect::fitBacking);
}
void Button::SetInteractable(bool on) {
  E().trace().State(on != interactable_, TraceKind::Button, [&] {
    return StateEvent{NameOf(*this),
                      fmt::format("{} {}", NameOf(*this), on ? "interactable" : "not interactable"),
                      on};
  });
  interactable_ = on;
}
// Returns whether the button responded. Both outcomes leave a Click event, told apart by its data:
// false when the button is not interactable or its object or a parent is off, true otherwise.
bool Button::Click() {
  if (!interactable_ || !object().ActiveInHierarchy()) {
    E().trace().Emit(TraceKind::Click, NameOf(*this),
                     fmt::format("{} clicked; it does not respond", NameOf(*this)), false);
    return false;
  }
  E().trace().Emit(TraceKind::Click, NameOf(*this), fmt::format("{} clicked", NameOf(*this)), true);
  // The click is traced first, so whatever the callbacks trace comes after it. Nothing of the
  // button is read once they have run.
  onClick.Run();
  return true;
}

void Slider::Describe(Describer<Slider>& d) {
  d.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged);
}
// Clamps before comparing, so only a move within the range counts. With a range of 0 to 1 and the
// value at 1, setting 1.5 clamps to 1, which is no change, and onValueChanged does not run.
void Slider::SetValue(float v) {
  v = Clamp(v, minValue, maxValue);
  bool changed = v != value_;
  E().trace().State(changed, TraceKind::Slider, [&] {
    return StateEvent{NameOf(*this), fmt::format("{} at {}", NameOf(*this), v), v};
  });
  // Stored before the callbacks run, so they read the new value, and a callback that sets the same
  // value again finds no change and does not recurse.
  value_ = v;
  if (changed) onValueChanged.Run(Arg::Float(v));
}

// ---- audio ----

void AudioSource::Describe(Describer<AudioSource>& d) {
  d.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnWake", &AudioSource::playOnWake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("pitch", &AudioSource::pitch)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance);
}
namespace {
// Clip and volume are parameters because a one-shot brings its own clip and a scaled volume. The
// own and loop marks keep their defaults here; Play sets them afterwards.
engine::SoundStart SoundOf(const AudioSource& source, const AudioClip& clip, float volume) {
  return {.clip = clip.name,
          .position = source.object().Position(),
          .volume = volume,
          .spatialBlend = source.spatialBlend,
          .pitch = source.pitch,
          .minDistance = source.minDistance,
          .maxDistance = source.maxDistance};
}
}  // namespace

// The scale multiplies the source's volume: 0.5 on a source at 0.8 plays at 0.4. The event is
// traced even when the clip is empty or the object inactive and nothing sounds. playing_ is left
// alone, since it follows Play and Stop only.
void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  E().trace().Emit(
      TraceKind::Sound, NameOf(*this),
      fmt::format("{} plays {} once at volume {}", NameOf(*this), c.name, volumeScale * volume),
      c.name);
  // An inactive object's source is silent, as it is once deactivated.
  if (c && object().ActiveInHierarchy())
    E().audio().Begin(this, object().Id(), SoundOf(*this, c, volumeScale * volume));
}
// Also called by the engine each time an object with playOnWake set becomes active. playing_ is
// set and the event traced before the checks on clip and object, so a later Stop is traced even if
// no sound began.
void AudioSource::Play() {
  playing_ = true;
  const Vec3 p = object().Position();
  E().trace().Emit(
      TraceKind::Sound, NameOf(*this),
      fmt::format("{} plays {} at ({:.2f}, {:.2f}, {:.2f}) volume {}, spatial blend {}, "
                  "pitch {}, distance {} to {}",
                  NameOf(*this), clip.name, p.x, p.y, p.z, volume, spatialBlend, pitch, minDistance,
                  maxDistance),
      clip.name);
  // Playing again starts the own clip over; one-shots laid over it go on.
  E().audio().End(this, true);
  // Comes after End, so playing with an empty clip still cuts off the own clip that was sounding.
  if (!clip || !object().ActiveInHierarchy()) return;
  engine::SoundStart sound = SoundOf(*this, clip, volume);
  // Marks this sound as the source's own clip, which the next Play replaces; PlayOneShot leaves
  // its sounds unmarked.
  sound.own = true;
  sound.loop = loop;
  E().audio().Begin(this, object().Id(), std::move(sound));
}
// Only a stop that follows Play is traced, but End is called either way, because one-shots can
// sound without playing_ being set.
void AudioSource::Stop() {
  if (playing_)
    E().trace().Emit(TraceKind::SoundStop, NameOf(*this), fmt::format("{} stops", NameOf(*this)));
  playing_ = false;
  // Play passes true to spare the one-shots; false is also what Engine::EndFrame passes when the
  // component is destroyed.
  E().audio().End(this, false);
}

// ---- cameras and rendering ----

void Camera::Describe(Describer<Camera>& d) {
  d.Field("main", &Camera::main)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
}

void MeshRenderer::Describe(Describer<MeshRenderer>& d) {
  d.Enum("mesh", &MeshRenderer::mesh,
         {{"None", Primitive::None},
          {"Box", Primitive::Box},
          {"Sphere", Primitive::Sphere},
          {"Capsule", Primitive::Capsule},
          {"Cylinder", Primitive::Cylinder},
          {"Plane", Primitive::Plane}})
      .Field("color", &MeshRenderer::color)
      .Field("emission", &MeshRenderer::emission)
      .Field("material", &MeshRenderer::material_);
}

void Light::Describe(Describer<Light>& d) {
  d.Enum("lightType", &Light::lightType,
         {{"Directional", LightType::Directional}, {"Point", LightType::Point}})
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
}
// Equality with the current material decides only whether the write counts as a change for the
// trace; the new one is stored regardless.
void MeshRenderer::SetMaterial(const MaterialAsset& m) {
  E().trace().State(!(m == material_), TraceKind::Material, NameOf(*this),
                    fmt::format("{} material {}", NameOf(*this), m.name), m.name);
  material_ = m;
}

// The first write of a property counts as a change whatever its value, even one equal to the
// fallback a caller has been getting from GetFloat.
void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  bool changed = it == floats_.end() || it->second != value;
  E().trace().State(changed, TraceKind::MaterialFloat, [&] {
    // A material without a live owner is traced under its own name.
    std::string who = owner.Alive() ? owner.Name() : name;
    std::string detail = fmt::format("{} {} = {}", who, property, value);
    // The detail is formatted before who is moved into the event; the other way round it would
    // read a moved-from string.
    return StateEvent{std::move(who), std::move(detail),
                      nlohmann::json{{std::string(property), value}}};
  });
  floats_[std::string(property)] = value;
}
// Keeps only the texture's name, so two textures with the same name count as the same. The key
// string is built only for a changed write, which spares effects that set their textures every
// frame an allocation.
void Material::SetTexture(std::string_view property, const Texture& texture) {
  auto it = textures_.find(property);
  bool changed = it == textures_.end() || it->second != texture.name;
  // Effects set their textures every frame: describe the write only when it is traced.
  E().trace().State(changed, TraceKind::MaterialTexture, [&] {
    std::string who = owner.Alive() ? owner.Name() : name;
    std::string detail = fmt::format("{} {} = {}", who, property, texture.name);
    return StateEvent{std::move(who), std::move(detail),
                      nlohmann::json{{std::string(property), texture.name}}};
  });
  if (changed) textures_[std::string(property)] = texture.name;
}
// The fallback covers a property never set as a float; one set only as a texture gets it too.
float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}
// Looks at what has been stored in either map, not at what a shader declares.
bool Material::HasProperty(std::string_view property) const {
  return floats_.count(property) > 0 || textures_.count(property) > 0;
}

// Names the material and ties it to this effect's object on the first call. The shader's name is
// read only then, so a shader assigned later does not rename the material. The reference is to a
// member and lasts no longer than the effect.
Material& PostProcessEffect::material() {
  if (!made_) {
    made_ = true;
    material_.name = shader.name;
    material_.owner = object();
  }
  return material_;
}

}  // namespace fp
