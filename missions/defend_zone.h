#pragma once
// Defend zones: a trigger volume around something the player must stay near, with a
// countdown in whole seconds on a screen label. At zero the countdown holds and the
// zone switches on `ObjTrigger`, the level's consequence of running out of time.
// Members choose when the time runs: away-counting zones while the player is outside,
// the truck timer while the player is inside.
//
// A member supplies kPrefix (the label text before the number) and kStartSeconds.
#include <string>

#include "platform/platform.h"

namespace fp::missions {

template <class Self>
class DefendZone : public Behaviour {
 public:
  int timeLeft = Self::kStartSeconds;  ///< whole seconds left; the level may set another
  Ref<TextLabel> countdownText;
  ObjectRef ObjTrigger;  ///< switched on, every frame, once the time is up
  ObjectRef TextObj;     ///< the warning, shown while the countdown runs

  void OnFrame() override {
    countdownText->SetText(Self::kPrefix + std::to_string(timeLeft));
    if (timeLeft <= 0) {
      // Holds the time where it reached zero, also against a countdown started since.
      StopSequence("LoseTime");
      ObjTrigger->SetActive(true);
    }
  }

 protected:
  static bool IsPlayer(const Collider& body) { return body.object().CompareTag("Player"); }

  /// The warning appears and one more countdown runs, beside any already running.
  void StartCountdown() {
    TextObj->SetActive(true);
    StartSequence("LoseTime");
  }
  /// The warning goes and every countdown of this zone ends; the time keeps its value.
  void StopCountdown() {
    TextObj->SetActive(false);
    StopAllSequences();
  }

  Sequence LoseTime() {
    // The first second comes off one full second after the start.
    for (;;) {
      co_await WaitSeconds(1.0f);
      --timeLeft;
    }
  }

  template <class D>
  static void DescribeZone(D& d) {
    d.Field("timeLeft", &Self::timeLeft)
        .Field("countdownText", &Self::countdownText)
        .Field("ObjTrigger", &Self::ObjTrigger)
        .Field("TextObj", &Self::TextObj)
        .Sequence("LoseTime", &Self::LoseTime);
  }
};

/// A zone whose time runs while the player is away and is put back to 6 on return,
/// whatever the level's start value was.
template <class Self>
class AwayCountdown : public DefendZone<Self> {
 public:
  static constexpr int kReturnSeconds = 6;

  void OnTriggerEnter(Collider& other) override {
    if (!this->IsPlayer(other)) return;
    this->StopCountdown();
    // The frame hook puts the prefix back before the label is next drawn.
    this->countdownText->SetText(std::to_string(kReturnSeconds));
    this->timeLeft = kReturnSeconds;
  }

  void OnTriggerLeave(Collider& other) override {
    if (this->IsPlayer(other)) this->StartCountdown();
  }
};

}  // namespace fp::missions
