/*
 * Registers the text triggers' fields and sequences by name, and holds the one firing that delays
 * its text. The timed types take textObject, waitTime and WaitForSec from their shared base.
 */
#include "triggers/text_triggers.h"

namespace fp::triggers {

void TextTriggerNew1::Describe(Describer<TextTriggerNew1>& d) {
  d.Inherit<TimedTextTrigger>();

  d.Needs({"textObject"}, "the story text is never shown");
}
void TextTriggerNew2::Describe(Describer<TextTriggerNew2>& d) {
  d.Inherit<TimedTextTrigger>();

  d.Needs({"textObject"}, "the story text is never shown");
}
void TextTriggerNew3::Describe(Describer<TextTriggerNew3>& d) {
  d.Inherit<TimedTextTrigger>();

  d.Needs({"textObject"}, "the story text is never shown");
}
void TextTriggerNew3a::Describe(Describer<TextTriggerNew3a>& d) {
  d.Inherit<TimedTextTrigger>();

  d.Needs({"textObject"}, "the story text is never shown");
}

void TextTriggerNew3TimeText::Describe(Describer<TextTriggerNew3TimeText>& d) {
  d.Inherit<TimedTextTrigger>()
      .Field("waitTimeText", &TextTriggerNew3TimeText::waitTimeText)
      .Sequence("TextTime", &TextTriggerNew3TimeText::TextTime);

  d.Needs({"textObject"}, "the story text is never shown");
}

// Replaces the base's Fire, which would show the text at once. Both waits count from the firing:
// with waitTimeText 2 and waitTime 5 the text is up from second 2 to 5. Keep waitTime the larger,
// or the hide comes first and the text stays.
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

  d.Needs({"textObject"}, "the story text is never shown");
}

}  // namespace fp::triggers
