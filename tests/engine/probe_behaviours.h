#pragma once
// Test-only behaviours that write what happens to them into one shared journal.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fp::test {

std::vector<std::string>& Journal();
/// Registers the probe classes once per test program.
void RegisterProbes();

/// Notes every hook it gets, with its object's name.
class Probe : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Probe";
  static void Describe(Describer<Probe>& d);
  ObjectRef other;
  float wait = 0.5f;
  int intWait = 1;
  int ticks = 0;  ///< private state: frames seen

  void OnWake() override { Note("wake"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override {
    ++ticks;
    Note("frame");
  }
  void OnPhysicsStep() override { Note("step"); }
  void OnAfterFrame() override { Note("after"); }
  void OnDrawInterface() override { Note("draw"); }

  void Ping() { Note("ping"); }
  void Secret() { Note("secret"); }  ///< private: registered for messages only
  void Named(std::string s) { Note("named " + s); }
  void UseOther() {
    Note("before other");
    other->SetActive(false);
    Note("after other");
  }
  Sequence Waiter();
  Sequence IntWaiter();
  Sequence EveryFrame();
  /// Waits for ever, noting with its object's name when its frame lets go.
  Sequence Holding();

 private:
  void Note(const std::string& what) { Journal().push_back(object().Name() + " " + what); }
};

}  // namespace fp::test
