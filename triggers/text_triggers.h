#pragma once
// Story texts bound to a trigger volume: the text object is authored with the level
// and stays hidden until the player gets there; the trigger shows it and, a whole
// number of seconds later, hides it or removes it together with the trigger.
//
// Every firing starts new sequences; none is checked for or merged, so a "Use" member
// starts one in every physics step the button is held inside. Where the end action
// destroys the trigger, the first sequence to end takes the others with it.
#include "triggers/firing_trigger.h"

namespace fp::triggers {

/// The members that show `textObject` at once and end `waitTime` whole seconds later.
/// Each says how it fires (kFiresOn), whether it hides its text when it starts
/// (kHidesTextOnStart) and what its end action is (OnWaitEnd).
template <class Self>
class TimedTextTrigger : public FiringTrigger<Self> {
 public:
  ObjectRef textObject;
  int waitTime = 0;  ///< whole seconds from the firing to the end action

  void OnStart() override {
    if constexpr (Self::kHidesTextOnStart) textObject->SetActive(false);
  }

  template <class D>
  static void DescribeBase(D& d) {
    d.Field("textObject", &TimedTextTrigger::textObject)
        .Field("waitTime", &TimedTextTrigger::waitTime)
        .Sequence("WaitForSec", &TimedTextTrigger::WaitForSec);
  }

 protected:
  friend FiringTrigger<Self>;
  void Fire() {
    textObject->SetActive(true);
    this->StartSequence("WaitForSec");
  }
  Sequence WaitForSec() {
    co_await WaitSeconds(waitTime);
    static_cast<Self*>(this)->OnWaitEnd();
  }
  /// The text goes for good, then the trigger: it cannot fire again.
  void DestroyTextAndTrigger() {
    Destroy(textObject.get());
    Destroy(this->object());
  }
};

class TextTriggerNew1 : public TimedTextTrigger<TextTriggerNew1> {
 public:
  static constexpr const char* kTypeName = "TextTriggerNew1";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerEnters;
  static constexpr bool kHidesTextOnStart = true;
  static void Describe(Describer<TextTriggerNew1>& d);

 private:
  friend TimedTextTrigger;
  void OnWaitEnd() { DestroyTextAndTrigger(); }
};

/// Shows its text for as long as the player keeps using it, then hides it; stays armed.
class TextTriggerNew2 : public TimedTextTrigger<TextTriggerNew2> {
 public:
  static constexpr const char* kTypeName = "TextTriggerNew2";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr bool kHidesTextOnStart = true;
  static void Describe(Describer<TextTriggerNew2>& d);

 private:
  friend TimedTextTrigger;
  void OnWaitEnd() { textObject->SetActive(false); }
};

/// Leaves its text as authored (hidden) until the first firing.
class TextTriggerNew3 : public TimedTextTrigger<TextTriggerNew3> {
 public:
  static constexpr const char* kTypeName = "TextTriggerNew3";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr bool kHidesTextOnStart = false;
  static void Describe(Describer<TextTriggerNew3>& d);

 private:
  friend TimedTextTrigger;
  void OnWaitEnd() {
    textObject->SetActive(false);
    DestroyTextAndTrigger();
  }
};

/// Shows its text `waitTimeText` seconds after the firing instead of at once.
class TextTriggerNew3TimeText : public TimedTextTrigger<TextTriggerNew3TimeText> {
 public:
  static constexpr const char* kTypeName = "TextTriggerNew3TimeText";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr bool kHidesTextOnStart = false;
  static void Describe(Describer<TextTriggerNew3TimeText>& d);
  int waitTimeText = 0;  ///< whole seconds from the firing to showing the text

 private:
  friend FiringTrigger<TextTriggerNew3TimeText>;
  friend TimedTextTrigger;
  void Fire();
  Sequence TextTime();
  void OnWaitEnd() { textObject->SetActive(false); }
};

/// Fired by any body with a collider, an enemy or a thrown object too.
class TextTriggerNew3a : public TimedTextTrigger<TextTriggerNew3a> {
 public:
  static constexpr const char* kTypeName = "TextTriggerNew3a";
  static constexpr FiresOn kFiresOn = FiresOn::AnyBodyEnters;
  static constexpr bool kHidesTextOnStart = true;
  static void Describe(Describer<TextTriggerNew3a>& d);

 private:
  friend TimedTextTrigger;
  void OnWaitEnd() { DestroyTextAndTrigger(); }
};

/// Shows its text for good: once shown it stays until something else hides it.
class NoTimeTextTrigger : public FiringTrigger<NoTimeTextTrigger> {
 public:
  static constexpr const char* kTypeName = "NoTimeTextTrigger";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerEnters;
  static void Describe(Describer<NoTimeTextTrigger>& d);
  ObjectRef textObject;
  void OnStart() override { textObject->SetActive(false); }

 private:
  friend FiringTrigger;
  void Fire() { textObject->SetActive(true); }
};

/// Placed in the levels with no behaviour of its own.
class NewMFTextTrigger : public Behaviour {
 public:
  static constexpr const char* kTypeName = "NewMFTextTrigger";
  static void Describe(Describer<NewMFTextTrigger>&) {}
};

}  // namespace fp::triggers
