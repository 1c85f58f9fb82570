#pragma once
// The hooks the engine calls on behaviours, each written once in this list as
// X(name, parameters, arguments). The list gives every hook its virtual in
// Component, its place in `Hook`, its name in faults and its detection in the
// registry; the engine then calls it at its point of the frame (docs/frame-order.md).
// Adding a hook is one line here and that one call in the frame loop.
#define FP_HOOKS(X)                            \
  X(Wake, (), ())                              \
  X(Start, (), ())                             \
  X(Frame, (), ())                             \
  X(PhysicsStep, (), ())                       \
  X(AfterFrame, (), ())                        \
  X(DrawInterface, (), ())                     \
  X(DrawGizmos, (), ())                        \
  X(TriggerEnter, (Collider & other), (other)) \
  X(TriggerStay, (Collider & other), (other))  \
  X(TriggerLeave, (Collider & other), (other)) \
  X(PostProcess, (const RenderImage& src, RenderImage& dst), (src, dst))

namespace fp {

class Collider;
struct RenderImage;

#define FP_HOOK_ENUM(name, params, args) name,
enum class Hook : int { FP_HOOKS(FP_HOOK_ENUM) };
#undef FP_HOOK_ENUM

#define FP_HOOK_COUNT(name, params, args) +1
inline constexpr int kHookCount = 0 FP_HOOKS(FP_HOOK_COUNT);
#undef FP_HOOK_COUNT

/// The hook's name as a behaviour declares it ("OnFrame").
constexpr const char* HookName(Hook h) {
#define FP_HOOK_NAME(name, params, args) "On" #name,
  constexpr const char* kNames[] = {FP_HOOKS(FP_HOOK_NAME)};
#undef FP_HOOK_NAME
  return kNames[static_cast<int>(h)];
}

/// Which trigger hook a body's enter, stay or leave calls.
enum class TriggerEvent : int { Enter, Stay, Leave };
constexpr Hook TriggerHook(TriggerEvent e) {
  return static_cast<Hook>(static_cast<int>(Hook::TriggerEnter) + static_cast<int>(e));
}

namespace detail {
template <class... A>
constexpr void Unused(const A&...) {}
}  // namespace detail

}  // namespace fp
