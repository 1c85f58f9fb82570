#include "triggers/corroutine_examples.h"

namespace fp::triggers {

namespace {
constexpr const char* kCountName = "CoroutineExample";
}

void CorroutineExamples::Describe(Describer<CorroutineExamples>& d) {
  d.Field("startCou", &CorroutineExamples::startCou)
      .Sequence(kCountName, &CorroutineExamples::CoroutineExample);
}

void CorroutineExamples::OnFrame() {
  if (!Input::Pressed("Fire")) return;
  if (startCou)
    StartSequence(kCountName);
  else
    StopSequence(kCountName);
  startCou = !startCou;
}

Sequence CorroutineExamples::CoroutineExample() {
  co_await WaitSeconds(1.0f);
  Debug::Log("1");
  co_await WaitSeconds(1.0f);
  Debug::Log("2");
  co_await WaitSeconds(1.0f);
  Debug::Log("3");
  // Restarted by name, so that the stop by name reaches the next round too.
  StartSequence(kCountName);
}

}  // namespace fp::triggers
