/*
 * Backs a test behaviour with one journal for the whole program, a guarded registration and
 * coroutines that note when they are resumed. Tests clear the journal, run frames and then compare
 * the lines left in it.
 */
#include "tests/engine/probe_behaviours.h"

namespace fp::test {

// Made at the first call and kept until the program ends, so lines pass from one test to the next
// unless cleared.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

void RegisterProbes() {
  if (!GlobalRegistry().Find("Probe")) GlobalRegistry().Add<Probe>();
}

void Probe::Describe(Describer<Probe>& d) {
  d.Field("other", &Probe::other)
      .Field("wait", &Probe::wait)
      .Field("intWait", &Probe::intWait)
      .PrivateField("ticks", &Probe::ticks)
      .Op("Ping", &Probe::Ping)
      .Message("Secret", &Probe::Secret)
      .Op("Named", &Probe::Named)
      .Op("UseOther", &Probe::UseOther)
      .Sequence("Waiter", &Probe::Waiter)
      .Sequence("IntWaiter", &Probe::IntWaiter)
      .Sequence("EveryFrame", &Probe::EveryFrame)
      .Sequence("Holding", &Probe::Holding);
}

Sequence Probe::Waiter() {
  Note("wait begins");
  co_await WaitSeconds(wait);
  Note("wait ends");
}

Sequence Probe::IntWaiter() {
  co_await WaitSeconds(intWait);
  Note("int wait ends");
}

Sequence Probe::EveryFrame() {
  for (;;) {
    Note("tick");
    co_await WaitNextFrame();
  }
}

// The loop has no end, so letGo is destroyed only when the suspended frame itself is.
Sequence Probe::Holding() {
  // Reads its behaviour's object as the frame goes: a frame freed after its
  // behaviour would read freed memory.
  struct LetGo {
    Probe& probe;
    ~LetGo() { probe.Note("let go"); }
  } letGo{*this};
  for (;;) co_await WaitSeconds(1000);
}

}  // namespace fp::test
