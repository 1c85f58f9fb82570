#pragma once
// What every mission counter does, whatever it counts: it shows its class-wide tally
// on the label of its own object, and in every frame in which no active object
// carries its mission tag it performs its completion step. The two are independent:
// the label says how many were taken, the level moves on when nothing tagged is left.
//
// A member supplies, as its own names:
//   kMissionTag             the tag it watches
//   static int& Tally()     its class-wide tally
//   int& Remaining()        its remaining field
//   void Complete()         its completion step
#include <string>

#include "platform/platform.h"

namespace fp::missions {

template <class Self>
class MissionCounter : public Behaviour {
 public:
  void OnStart() override {
    text = GetComponent<TextLabel>();
    // Every start resets the tally, so a counter switched on late loses earlier raises.
    Self::Tally() = 0;
  }

  void OnFrame() override {
    // Without a label the hook stops here, so such a counter never completes.
    text->SetText(std::to_string(Self::Tally()));
    self().Remaining() = static_cast<int>(FindObjectsWithTag(Self::kMissionTag).size());
    // Not latched: the step is applied again in every frame with nothing left.
    if (self().Remaining() <= 0) self().Complete();
  }

 protected:
  Ref<TextLabel> text;  ///< the label of the counter's own object, looked up on start

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace fp::missions
