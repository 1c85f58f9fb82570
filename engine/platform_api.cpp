// The platform's free functions, answered by the current engine.
#include <fmt/format.h>

#include <random>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/platform.h"

namespace fp {

using engine::StateEvent;
using engine::TraceKind;

using engine::Engine;
namespace {
// Asked again on each call, so these functions follow whichever engine is current.
Engine& E() { return Engine::Current(); }
}  // namespace

// ---- time ----
namespace Time {
float Delta() { return E().clock().delta(); }
float UnscaledDelta() { return E().clock().unscaledDelta(); }
float Now() { return static_cast<float>(E().clock().gameClock()); }
float SinceSceneLoad() { return static_cast<float>(E().clock().sinceSceneLoad()); }
float Scale() { return E().clock().timeScale(); }
void SetScale(float scale) { E().SetTimeScale(scale); }
float FixedStep() { return E().build().config.fixedStep; }
long FrameCount() { return E().clock().frame(); }
}  // namespace Time

// ---- scenes ----
namespace Scenes {
void Load(std::string_view name) { E().RequestLoad(std::string(name)); }
void Load(int buildIndex) { E().RequestLoad(buildIndex); }
int ActiveIndex() { return E().activeSceneIndex(); }
const std::string& ActiveName() { return E().activeSceneName(); }
}  // namespace Scenes

// ---- stored settings ----
namespace Settings {
bool HasKey(std::string_view key) { return E().settings().HasKey(key); }
// The fallback is returned when the store yields no integer for the key; it is not written back.
std::int32_t GetInt(std::string_view key, std::int32_t fallback) {
  return E().settings().GetInt(key).value_or(fallback);
}
float GetFloat(std::string_view key, float fallback) {
  return E().settings().GetFloat(key).value_or(fallback);
}
void SetInt(std::string_view key, std::int32_t value) {
  // The write comes first because its result decides what the trace is told about a change.
  bool changed = E().settings().SetInt(key, value);
  // Progress is often stored again unchanged every frame: described only when traced.
  E().trace().State(changed, TraceKind::Setting, [&] {
    return StateEvent{"", fmt::format("stored {} = {}", key, value),
                      nlohmann::json{{std::string(key), value}}};
  });
}
void SetFloat(std::string_view key, float value) {
  bool changed = E().settings().SetFloat(key, value);
  // Progress is often stored again unchanged every frame: described only when traced.
  E().trace().State(changed, TraceKind::Setting, [&] {
    return StateEvent{"", fmt::format("stored {} = {}", key, value),
                      nlohmann::json{{std::string(key), value}}};
  });
}
void DeleteAll() {
  // With this flag set nothing is erased: the wish is recorded in deleteAllAsked and traced, and
  // the call returns. Settings read straight afterwards still hold their old values, so a caller
  // cannot count on an empty store.
  if (E().services().askBeforeDeletingAll) {
    E().services().deleteAllAsked = true;
    E().trace().Emit(TraceKind::SettingsResetAsked, "",
                     "asked the player before deleting every stored setting");
    return;
  }
  E().settings().DeleteAll();
  E().trace().Emit(TraceKind::SettingsDeleted, "", "every stored setting deleted");
}
}  // namespace Settings

// ---- input ----
namespace Input {
bool Held(std::string_view button) { return E().input().held.count(button) > 0; }
bool Pressed(std::string_view button) { return E().input().pressed.count(button) > 0; }
// An axis without an entry reads as 0, the same as one at rest.
float Axis(std::string_view axis) {
  auto it = E().input().axes.find(axis);
  return it == E().input().axes.end() ? 0.0f : it->second;
}
bool KeyPressed(Key key) { return E().input().keysPressed.count(key) > 0; }
void SetCursorLocked(bool locked) {
  auto& in = E().input();
  // The comparison has to come before the assignment below; after it the two values would be equal
  // and no change would reach the trace.
  E().trace().State(in.cursorLocked != locked, TraceKind::Cursor, [&] {
    return StateEvent{"", locked ? "cursor locked" : "cursor released", locked};
  });
  in.cursorLocked = locked;
}
void SetCursorVisible(bool visible) {
  // The player shows or hides the cursor every frame as its menus stand.
  auto& in = E().input();
  E().trace().State(in.cursorVisible != visible, TraceKind::Cursor, [&] {
    return StateEvent{"", visible ? "cursor shown" : "cursor hidden", visible};
  });
  in.cursorVisible = visible;
}
bool CursorLocked() { return E().input().cursorLocked; }
bool CursorVisible() { return E().input().cursorVisible; }
}  // namespace Input

// ---- audio ----
namespace Audio {
void PlayClipAtPoint(const AudioClip& clip, Vec3 p, float volume) {
  // The trace entry is made even for a clip that tests false, for which no source is begun.
  E().trace().Emit(TraceKind::Sound, "",
                   fmt::format("sound {} at ({:.2f}, {:.2f}, {:.2f}) volume {}", clip.name, p.x,
                               p.y, p.z, volume),
                   clip.name);
  // A temporary source at full spatial blend with the default distances.
  if (clip)
    E().audio().Begin(nullptr, {},
                      {.clip = clip.name, .position = p, .volume = volume, .spatialBlend = 1.0f});
}
float ListenerVolume() { return E().listenerVolume(); }
void SetListenerVolume(float volume) { E().SetListenerVolume(volume); }
}  // namespace Audio

// ---- interface ----
namespace Interface {
void Label(const Rect& rect, std::string_view text, const LabelStyle& style) {
  std::string owner;
  // The label is credited to the object of the component named by the engine's context. Without a
  // component, or once its object is destroyed, the owner stays empty; Alive is asked before Name
  // for that reason.
  if (const Component* c = E().context().component)
    if (c->object().Alive()) owner = c->object().Name();
  E().ui().DrawLabel({rect, std::string(text), style, owner});
}
}  // namespace Interface
namespace Screen {
int Width() { return E().build().config.screenWidth; }
int Height() { return E().build().config.screenHeight; }
}  // namespace Screen

// ---- editor ----
namespace Editor {
bool IsPlaying() { return !E().editMode(); }
}  // namespace Editor
namespace Gizmos {
void SetColor(Color c) { E().ui().SetGizmoColor(c); }
void DrawWireCube(Vec3 center, Vec3 size) {
  std::string owner;
  if (const Component* c = E().context().component)
    if (c->object().Alive()) owner = c->object().Name();
  E().ui().DrawGizmo(center, size, owner);
}
}  // namespace Gizmos

// ---- cameras ----
namespace Cameras {
// Walks the objects in world order and returns the first active one holding a camera marked main,
// so with several such cameras the order decides. An empty SceneObject comes back when there is
// none.
SceneObject Main() {
  for (ObjectId id : E().world().order()) {
    const engine::ObjectData* o = E().world().Get(id);
    if (!o || !o->activeInHierarchy) continue;
    for (Component* c : o->components)
      if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->main) return SceneObject(id);
  }
  return {};
}
}  // namespace Cameras

// ---- physics ----
namespace Physics {
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
  return E().physics().Raycast(origin, direction, maxDistance, hit);
}
void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  E().physics().IgnoreCollision(a, b, ignore);
}
}  // namespace Physics

// ---- graphics ----
namespace Graphics {
// No pixels are copied: the destination only notes the name of the material last applied to it,
// and the source is ignored.
void Blit(const RenderImage&, RenderImage& dst, const Material& material) {
  dst.lastPass = material.name;
}
}  // namespace Graphics

// ---- random ----
namespace Random {
namespace {
// One generator serves all the random functions, built on first use with seed 1, so a run that
// never calls Seed still draws a repeatable sequence. It belongs to the process and not to the
// engine, so a new engine does not restart it.
std::mt19937_64& Generator() {
  static std::mt19937_64 g(1);
  return g;
}
}  // namespace
void Seed(std::uint64_t seed) { Generator().seed(seed); }
float Value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  constexpr std::uint64_t kSteps = (1u << 24) - 1;
  // Shifting 64 bits right by 40 leaves 0 to 16777215, whole numbers a float holds exactly. The
  // largest divided by kSteps is exactly 1, and 0 stays 0.
  return static_cast<float>(Generator()() >> 40) / static_cast<float>(kSteps);
}
// Takes one draw from the generator, like Value, so adding a call shifts all later results. The
// bounds may come in either order: Range(5, 1) with a draw of 0.25 gives 5 - 4 * 0.25 = 4.
float Range(float a, float b) { return a + (b - a) * Value(); }
}  // namespace Random

// ---- maths ----
Vec3 EulerAngles(const Quat& q) {
  // Inverse of Euler(): q = Ry * Rx * Rz. Read the rotated axes back.
  glm::mat3 m = glm::mat3_cast(q);
  // In Ry * Rx * Rz this entry is -sin(x), free of y and z, so x can be found first.
  float sx = -m[2][1];  // row 1 of column 2
  // Rounding can push the value slightly past 1, where asin would return NaN.
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Away from the poles both arguments of each atan2 share the positive factor cos(x), which
  // cancels. Near x = 90 or -90 degrees (within about 0.8) that factor nears zero and y and z turn
  // about almost the same axis, so only their combination can be read: z is set to 0 and y takes
  // the whole turn.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in a float; this
    // brings it back to 0, keeping the result below 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
  };
  return Vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  // A direction this short has no usable heading, and dividing by its length could give NaN or
  // infinity.
  if (len < 1e-6f) return Identity();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // With forward and up both (0, 1, 0) the cross product is zero and cannot be normalised. The
  // substitute up (0, 0, -1) then gives right = (1, 0, 0); for a forward of (0, -1, 0) the flipped
  // sign gives the same right.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1) * (f.y > 0 ? 1.0f : -1.0f), f);
  r = glm::normalize(r);
  // Up is rebuilt from the other two because the given `up` need not be square to forward; this
  // makes the three columns a proper rotation, which quat_cast needs.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace fp
