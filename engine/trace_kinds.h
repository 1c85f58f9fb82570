#pragma once
// Every kind of event the trace records, each written once in this list as
// X(enumerator, name, class). The name is what text and JSON lines print and what
// tests and tools look kinds up by; the class says who is told of it beyond the
// trace: a Fault is printed even when nothing is traced and marked "!" in the
// account, a Notice is told in the account in its own words. Adding a kind is one
// line here; the recorder, both outputs and the lookups read it from this list.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#define FP_TRACE_KINDS(X)                                  \
  X(Active, "active", Other)                               \
  X(AddComponent, "add-component", Other)                  \
  X(Ads, "ads", Other)                                     \
  X(Animation, "animation", Other)                         \
  X(AnimatorBool, "animator-bool", Other)                  \
  X(AnimatorTrigger, "animator-trigger", Other)            \
  X(Button, "button", Other)                               \
  X(Click, "click", Other)                                 \
  X(Consent, "consent", Notice)                            \
  X(CrossFade, "cross-fade", Other)                        \
  X(Cursor, "cursor", Other)                               \
  X(Destroy, "destroy", Other)                             \
  X(Dialog, "dialog", Notice)                              \
  X(Error, "error", Fault)                                 \
  X(Expect, "expect", Other)                               \
  X(ExpectFailed, "expect-failed", Fault)                  \
  X(GuiLabel, "gui-label", Other)                          \
  X(GuiLabelGone, "gui-label-gone", Other)                 \
  X(Image, "image", Other)                                 \
  X(ImageColor, "image-color", Other)                      \
  X(Layer, "layer", Other)                                 \
  X(ListenerVolume, "listener-volume", Other)              \
  X(LoadRequest, "load-request", Other)                    \
  X(Log, "log", Other)                                     \
  X(Material, "material", Other)                           \
  X(MaterialFloat, "material-float", Other)                \
  X(MaterialTexture, "material-texture", Other)            \
  X(Message, "message", Other)                             \
  X(Missing, "missing", Fault)                             \
  X(OpenAddress, "open-address", Notice)                   \
  X(Parent, "parent", Other)                               \
  X(PointerEnter, "pointer-enter", Other)                  \
  X(Quit, "quit", Notice)                                  \
  X(Scene, "scene", Other)                                 \
  X(ScriptError, "script-error", Fault)                    \
  X(Setting, "setting", Other)                             \
  X(SettingsDeleted, "settings-deleted", Notice)           \
  X(SettingsResetAsked, "settings-reset-asked", Other)     \
  X(SettingsResetRefused, "settings-reset-refused", Other) \
  X(Slider, "slider", Other)                               \
  X(Sound, "sound", Other)                                 \
  X(SoundStop, "sound-stop", Other)                        \
  X(Spawn, "spawn", Other)                                 \
  X(Tag, "tag", Other)                                     \
  X(Teleport, "teleport", Other)                           \
  X(Text, "text", Other)                                   \
  X(TimeScale, "time-scale", Other)                        \
  X(Trigger, "trigger", Other)

namespace fp::engine {

#define FP_TRACE_KIND_ENUM(kind, name, cls) kind,
enum class TraceKind : std::uint8_t { FP_TRACE_KINDS(FP_TRACE_KIND_ENUM) };
#undef FP_TRACE_KIND_ENUM

/// Who hears of an event beyond the trace itself.
enum class TraceClass : std::uint8_t { Other, Notice, Fault };

struct TraceKindInfo {
  std::string_view name;
  TraceClass cls;
};

#define FP_TRACE_KIND_INFO(kind, name, cls) {name, TraceClass::cls},
inline constexpr TraceKindInfo kTraceKinds[] = {FP_TRACE_KINDS(FP_TRACE_KIND_INFO)};
#undef FP_TRACE_KIND_INFO

/// The kind's name as the trace prints it ("expect-failed").
constexpr std::string_view TraceKindName(TraceKind k) {
  return kTraceKinds[static_cast<int>(k)].name;
}
constexpr TraceClass ClassOf(TraceKind k) { return kTraceKinds[static_cast<int>(k)].cls; }
/// A fault of level data or of the script: told even when nothing is traced.
constexpr bool IsFault(TraceKind k) { return ClassOf(k) == TraceClass::Fault; }

/// The kind printed as `name`, if there is one.
constexpr std::optional<TraceKind> TraceKindNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kTraceKinds); ++i)
    if (kTraceKinds[i].name == name) return static_cast<TraceKind>(i);
  return std::nullopt;
}

constexpr bool TraceKindNamesDistinct() {
  for (std::size_t i = 0; i < std::size(kTraceKinds); ++i)
    for (std::size_t j = i + 1; j < std::size(kTraceKinds); ++j)
      if (kTraceKinds[i].name == kTraceKinds[j].name) return false;
  return true;
}
// Tools and tests find kinds by name: two kinds under one name would be one to them.
static_assert(TraceKindNamesDistinct(), "two trace event kinds share a name");

}  // namespace fp::engine
