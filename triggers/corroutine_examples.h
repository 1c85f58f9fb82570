#pragma once
// A demonstration sequence: counts "1", "2", "3" into the debug log a second apart,
// over and over, switched on and off by alternate presses of "Fire".
#include "platform/platform.h"

namespace fp::triggers {

class CorroutineExamples : public Behaviour {
 public:
  static constexpr const char* kTypeName = "CorroutineExamples";
  static void Describe(Describer<CorroutineExamples>& d);
  bool startCou = false;  ///< what the next "Fire" press does: true starts, false stops
  void OnFrame() override;

 private:
  Sequence CoroutineExample();
};

}  // namespace fp::triggers
