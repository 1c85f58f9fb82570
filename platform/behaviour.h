#pragma once
// Behaviours: the game's own components. A behaviour gets called at fixed points of
// its object's life through the hooks of Component it overrides (listed in hooks.h):
//   OnWake, OnStart, OnFrame, OnPhysicsStep, OnAfterFrame, OnDrawInterface,
//   OnDrawGizmos, OnTriggerEnter(Collider&), OnTriggerStay(Collider&),
//   OnTriggerLeave(Collider&), OnPostProcess(const RenderImage&, RenderImage&).
// A hook is always written with `override` (the build refuses one without), so a
// misspelt or mis-signed hook does not compile. The frame loop calls only the
// hooks a class overrides.
#include <string_view>

#include "platform/arg.h"
#include "platform/component.h"
#include "platform/sequence.h"

namespace fp {

class Behaviour : public Component {
 public:
  /// Whether the hooks run (besides the object's active flag).
  bool enabled = true;

  /// Starts `seq` at once (up to its first wait). Two started alike run independently.
  void StartSequence(Sequence seq);
  /// Starts the sequence registered under `name`, passing `arg` if it takes one.
  void StartSequence(std::string_view name, const Arg& arg = {});
  /// Ends every sequence of this behaviour started under `name`.
  void StopSequence(std::string_view name);
  /// Ends every sequence of this behaviour.
  void StopAllSequences();
};

}  // namespace fp
