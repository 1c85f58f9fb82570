#pragma once
// Level exits: trigger volumes that fade the screen out and load the next scene when
// the fade-out ends (the "FadeOut" clip's end event calls OnFadeComplete). The three
// unlocking exits also release track 1 up to their level number at once, without
// waiting for the fade, so progress is kept even if the level is left another way.
// They differ only in what sets them off:
//   EndUnlockLevel       every physics step the player stands inside with "Use" held
//   EnterUnlockLevel     the player entering
//   EndAutoUnlockLevel   every frame while its object is active
// EndUnlockLevelNew fades out for any body entering and touches no track;
// CallToEndTrigger only switches an object on (typically an inactive exit).
#include <string>

#include "platform/platform.h"
#include "progression/progress_track.h"

namespace fp::progression {

/// What the three unlocking exits share; each keeps its own `releasedLevelStatic`.
template <class Self>
class UnlockingExit : public Behaviour {
 public:
  int releasedLevel = 0;   ///< level number on track 1 that finishing here releases
  std::string nextLevel;   ///< scene loaded when the fade-out ends
  Ref<Animator> animator;  ///< plays the fade-out on its "FadeOut" trigger

  void OnWake() override { LoadTrack(kTrack1Key, Self::releasedLevelStatic); }

  void FadeToLevel() { animator->SetTrigger("FadeOut"); }
  void OnFadeComplete() { Scenes::Load(nextLevel); }
  void ButtonMenu() { Scenes::Load("MenuLevel"); }

  template <class D>
  static void DescribeBase(D& d) {
    d.Field("releasedLevel", &UnlockingExit::releasedLevel)
        .Field("nextLevel", &UnlockingExit::nextLevel)
        .Field("animator", &UnlockingExit::animator)
        .Counter("releasedLevelStatic", &Self::releasedLevelStatic, kTrack1First)
        .Op("FadeToLevel", &UnlockingExit::FadeToLevel)
        .Op("OnFadeComplete", &UnlockingExit::OnFadeComplete)
        .Op("ButtonMenu", &UnlockingExit::ButtonMenu);
  }

 protected:
  /// A missing animator stops here, before the raise: that call stores nothing.
  void FadeAndRelease() {
    FadeToLevel();
    RaiseTrack(kTrack1Key, Self::releasedLevelStatic, releasedLevel);
  }
};

class EndUnlockLevel : public UnlockingExit<EndUnlockLevel> {
 public:
  static constexpr const char* kTypeName = "EndUnlockLevel";
  static void Describe(Describer<EndUnlockLevel>& d);
  static inline int releasedLevelStatic = kTrack1First;  ///< mirror of "Level"

  void OnTriggerStay(Collider& other) override;
};

class EnterUnlockLevel : public UnlockingExit<EnterUnlockLevel> {
 public:
  static constexpr const char* kTypeName = "EnterUnlockLevel";
  static void Describe(Describer<EnterUnlockLevel>& d);
  static inline int releasedLevelStatic = kTrack1First;  ///< mirror of "Level"

  void OnTriggerEnter(Collider& other) override;
};

class EndAutoUnlockLevel : public UnlockingExit<EndAutoUnlockLevel> {
 public:
  static constexpr const char* kTypeName = "EndAutoUnlockLevel";
  static void Describe(Describer<EndAutoUnlockLevel>& d);
  static inline int releasedLevelStatic = kTrack1First;  ///< mirror of "Level"

  /// Sets the trigger and stores the track again every frame until the scene changes.
  void OnFrame() override;
};

class EndUnlockLevelNew : public Behaviour {
 public:
  static constexpr const char* kTypeName = "EndUnlockLevelNew";
  static void Describe(Describer<EndUnlockLevelNew>& d);

  std::string nextLevel;
  Ref<Animator> animator;

  /// Any body at all sets it off: an enemy or a thrown prop ends the level too.
  void OnTriggerEnter(Collider& other) override;
  void FadeToLevel();
  void OnFadeComplete();
};

class CallToEndTrigger : public Behaviour {
 public:
  static constexpr const char* kTypeName = "CallToEndTrigger";
  static void Describe(Describer<CallToEndTrigger>& d);

  ObjectRef ObjTrigger;  ///< switched on when the player enters

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace fp::progression
