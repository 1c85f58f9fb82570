#include "triggers/trigger_box2.h"

namespace fp::triggers {

void TriggerBox2::Describe(Describer<TriggerBox2>& d) {
  d.Field("animationTarget", &TriggerBox2::animationTarget)
      .Field("audioVolume", &TriggerBox2::audioVolume)
      .Field("isEnabled", &TriggerBox2::isEnabled)
      .Field("messageTarget", &TriggerBox2::messageTarget)
      .Field("playAnimation", &TriggerBox2::playAnimation)
      .Field("playAudio", &TriggerBox2::playAudio)
      .Field("sendMessage", &TriggerBox2::sendMessage)
      .Field("showText", &TriggerBox2::showText)
      .Field("spawnGameobject", &TriggerBox2::spawnGameobject)
      .Field("spawnPosition", &TriggerBox2::spawnPosition)
      .Field("targetgameObject", &TriggerBox2::targetgameObject)
      .Field("textColor", &TriggerBox2::textColor)
      .Field("textFont", &TriggerBox2::textFont)
      .Enum("textFontStyle", &TriggerBox2::textFontStyle,
            {{"Normal", FontStyle::Normal},
             {"Bold", FontStyle::Bold},
             {"Italic", FontStyle::Italic},
             {"BoldAndItalic", FontStyle::BoldAndItalic}})
      .Field("textSize", &TriggerBox2::textSize)
      .Field("textTime", &TriggerBox2::textTime)
      .Field("triggerByTag1", &TriggerBox2::triggerByTag1)
      .Field("triggerByTag2", &TriggerBox2::triggerByTag2)
      .Field("triggerCount", &TriggerBox2::triggerCount)
      .Field("triggerboxColor", &TriggerBox2::triggerboxColor)
      .Sequence("textCount", &TriggerBox2::textCount)
      .RunsInEditMode();

  d.NeedsComponent("Collider", "the box has no volume to enter and never fires")
      .NeedsComponent(
          "AudioSource",
          "every firing stops at its sound: no text, message, animation, copy or switch follows",
          "", "playAudio")
      .NeedsComponent("ClipAnimation",
                      "every firing stops at its animation: no copy or switch follows",
                      "animationTarget", "playAnimation")
      .SendsMessage("sendMessage", "messageTarget");
}

void TriggerBox2::OnWake() {
  // The look is fixed here: later changes to the text fields do not restyle it.
  LabelStyle s;
  s.alignment = TextAnchor::MiddleCenter;
  s.fontSize = textSize;
  s.textColor = textColor;
  s.fontStyle = textFontStyle;
  s.font = textFont;
  style = s;
}

void TriggerBox2::OnFrame() {
  // Only while the level is open unplayed: the copy appears one unit in front of the
  // box unless the designer moves it. In play the authored position stands.
  if (!spawnGameobject || onetime || Editor::IsPlaying()) return;
  onetime = true;
  spawnPosition = object().Position() + kForward;
}

void TriggerBox2::OnTriggerEnter(Collider& other) {
  --triggerCount;
  if (triggerCount < 0) {
    Destroy(object());
    return;
  }
  const std::string& tag = other.object().Tag();
  if (tag != triggerByTag1 && tag != triggerByTag2) {
    Destroy(object());
    return;
  }
  // Each action has its own condition; a missing audio source or clip player ends
  // the firing at that step.
  if (playAudio) GetComponent<AudioSource>()->PlayOneShot(playAudio, audioVolume);
  if (showText != kNoText) {
    gotext = true;
    StartSequence("textCount");
  }
  if (!sendMessage.empty() && messageTarget) messageTarget->SendMessage(sendMessage);
  if (!playAnimation.empty() && animationTarget)
    animationTarget->GetComponent<ClipAnimation>()->CrossFade(playAnimation, 0.3f);
  if (spawnGameobject) SpawnCopy(spawnGameobject.name, spawnPosition);
  if (targetgameObject) targetgameObject->SetActive(isEnabled);
}

Sequence TriggerBox2::textCount() {
  // Not merged with earlier ones: the first to end hides the subtitle.
  co_await WaitSeconds(textTime);
  gotext = false;
}

Rect TriggerBox2::LabelRect(int width, int height) {
  return Rect{static_cast<float>(width / 2 - 100), static_cast<float>(height - 100), 200, 100};
}

void TriggerBox2::OnDrawInterface() {
  if (!gotext) return;
  Interface::Label(LabelRect(Screen::Width(), Screen::Height()), showText, style);
}

void TriggerBox2::OnDrawGizmos() {
  Gizmos::SetColor(triggerboxColor);
  Bounds bounds = GetComponent<Collider>()->WorldBounds();
  Gizmos::DrawWireCube(bounds.center, bounds.size);
}

}  // namespace fp::triggers
