#include "triggers/jump_trigger.h"

namespace fp::triggers {

void JumpTrigger::Describe(Describer<JumpTrigger>& d) {
  d.Field("JumpscareOBJ", &JumpTrigger::JumpscareOBJ)
      .Field("jumpScareTime", &JumpTrigger::jumpScareTime);

  d.Needs({"JumpscareOBJ"}, "the jumpscare never shows and the trigger never ends");
}

void JumpTrigger::OnStart() { JumpscareOBJ->SetActive(false); }

void JumpTrigger::Fire() {
  JumpscareOBJ->SetActive(true);
  // A second entry starts a second EndJump; the first to end removes the trigger,
  // which ends this one too.
  StartSequence(EndJump());
}

Sequence JumpTrigger::EndJump() {
  co_await WaitSeconds(jumpScareTime);
  Destroy(JumpscareOBJ.get());
  Destroy(object());
}

}  // namespace fp::triggers
