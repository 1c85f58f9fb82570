// A behaviour as a game folder writes it. Each FP_PROBE_FAULT value swaps its
// hook or its sequence for a faulty one the build must refuse.
#include "platform/platform.h"

namespace probe {

class Drifter : public fp::Behaviour {
 public:
  static constexpr const char* kTypeName = "ProbeDrifter";
  static void Describe(fp::Describer<Drifter>& d) { d.Sequence("Drift", &Drifter::Drift); }

#if FP_PROBE_FAULT == 1  // misspelt
  void OnFrames() override {}
#elif FP_PROBE_FAULT == 2  // the collider argument left out
  void OnTriggerStay() override {}
#elif FP_PROBE_FAULT == 3  // the collider argument left out, and no override
  void OnTriggerStay() {}
#elif FP_PROBE_FAULT == 4  // no override
  void OnFrame() {}
#else
  void OnFrame() override {}
#endif

#if FP_PROBE_FAULT == 5  // a reference would dangle after the first wait
  fp::Sequence Drift(const std::string& where){
#else
  fp::Sequence Drift(std::string where) {
#endif
      co_await fp::WaitSeconds(1.0f);
  fp::Debug::Log(where);
}
};  // namespace probe

void Register(fp::Registry& registry) { registry.Add<Drifter>(); }

}  // namespace probe
