#include "triggers/text_triggers.h"

namespace fp::triggers {

void TextTriggerNew1::Describe(Describer<TextTriggerNew1>& d) { d.Inherit<TimedTextTrigger>(); }
void TextTriggerNew2::Describe(Describer<TextTriggerNew2>& d) { d.Inherit<TimedTextTrigger>(); }
void TextTriggerNew3::Describe(Describer<TextTriggerNew3>& d) { d.Inherit<TimedTextTrigger>(); }
void TextTriggerNew3a::Describe(Describer<TextTriggerNew3a>& d) { d.Inherit<TimedTextTrigger>(); }

void TextTriggerNew3TimeText::Describe(Describer<TextTriggerNew3TimeText>& d) {
  d.Inherit<TimedTextTrigger>()
      .Field("waitTimeText", &TextTriggerNew3TimeText::waitTimeText)
      .Sequence("TextTime", &TextTriggerNew3TimeText::TextTime);
}

void TextTriggerNew3TimeText::Fire() {
  StartSequence("TextTime");
  StartSequence("WaitForSec");
}

Sequence TextTriggerNew3TimeText::TextTime() {
  co_await WaitSeconds(waitTimeText);
  textObject->SetActive(true);
}

void NoTimeTextTrigger::Describe(Describer<NoTimeTextTrigger>& d) {
  d.Field("textObject", &NoTimeTextTrigger::textObject);
}

}  // namespace fp::triggers
