/*
 * Adds the built-in component classes to the registry passed in, one call per class, so a new
 * built-in needs its own line here.
 */
#include "engine/builtins.h"

#include "platform/platform.h"

namespace fp::engine {

void RegisterBuiltins(Registry& r) {
  r.Add<TextLabel>();
  r.Add<Image>();
  r.Add<ScreenRect>();
  r.Add<Button>();
  r.Add<Slider>();
  r.Add<AudioSource>();
  r.Add<Camera>();
  r.Add<MeshRenderer>();
  r.Add<Light>();
  r.Add<Animator>();
  r.Add<ClipAnimation>();
  r.Add<BoxCollider>();
  r.Add<SphereCollider>();
  r.Add<CapsuleCollider>();
  r.Add<RigidBody>();
  r.Add<CharacterController>();
}

}  // namespace fp::engine
