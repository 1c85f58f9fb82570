#pragma once
// The collectible items of a level, one class each. They differ in the name of their
// sound field and in how long they stay after being taken; a rescued civilian also
// plays its happy animation and stays for 3 s.
#include "missions/collectible.h"

namespace fp::missions {

/// An ammunition box; its call list usually raises AmmoMission.
class AmmoCollect : public Collectible<AmmoCollect> {
 public:
  static constexpr const char* kTypeName = "AmmoCollect";
  static constexpr float kDelaySeconds = 0.1f;
  static void Describe(Describer<AmmoCollect>& d);

  AudioClip ammoSound;
  const AudioClip& sound() const { return ammoSound; }
};

/// A bomb to defuse; goes with DefuseBombMission and DefuseBombMission2.
class BombDefuse : public Collectible<BombDefuse> {
 public:
  static constexpr const char* kTypeName = "BombDefuse";
  static constexpr float kDelaySeconds = 0.5f;
  static void Describe(Describer<BombDefuse>& d);

  AudioClip bombSound;
  const AudioClip& sound() const { return bombSound; }
};

/// A briefcase; goes with BriefcaseMission.
class BriefcaseCollect : public Collectible<BriefcaseCollect> {
 public:
  static constexpr const char* kTypeName = "BriefcaseCollect";
  static constexpr float kDelaySeconds = 1.0f;
  static void Describe(Describer<BriefcaseCollect>& d);

  AudioClip briefcaseSound;
  const AudioClip& sound() const { return briefcaseSound; }
};

/// A food supply; goes with FoodMission.
class FoodCollect : public Collectible<FoodCollect> {
 public:
  static constexpr const char* kTypeName = "FoodCollect";
  static constexpr float kDelaySeconds = 1.0f;
  static void Describe(Describer<FoodCollect>& d);

  AudioClip foodSound;
  const AudioClip& sound() const { return foodSound; }
};

/// A fuse; goes with FuseMission.
class FuseCollect : public Collectible<FuseCollect> {
 public:
  static constexpr const char* kTypeName = "FuseCollect";
  static constexpr float kDelaySeconds = 0.1f;
  static void Describe(Describer<FuseCollect>& d);

  AudioClip fuseSound;
  const AudioClip& sound() const { return fuseSound; }
};

/// A gasoline can; goes with GasMission.
class GasCollect : public Collectible<GasCollect> {
 public:
  static constexpr const char* kTypeName = "GasCollect";
  static constexpr float kDelaySeconds = 1.0f;
  static void Describe(Describer<GasCollect>& d);

  AudioClip gasSound;
  const AudioClip& sound() const { return gasSound; }
};

/// A generic mission item; no counter is named for it.
class MissionCollect : public Collectible<MissionCollect> {
 public:
  static constexpr const char* kTypeName = "MissionCollect";
  static constexpr float kDelaySeconds = 0.1f;
  static void Describe(Describer<MissionCollect>& d);

  AudioClip ammoSound;
  const AudioClip& sound() const { return ammoSound; }
};

/// An objective item; goes with ObjectiveMission.
class ObjectiveCollect : public Collectible<ObjectiveCollect> {
 public:
  static constexpr const char* kTypeName = "ObjectiveCollect";
  static constexpr float kDelaySeconds = 0.1f;
  static void Describe(Describer<ObjectiveCollect>& d);

  AudioClip objSound;
  const AudioClip& sound() const { return objSound; }
};

/// A page; goes with PageMission.
class PageCollect : public Collectible<PageCollect> {
 public:
  static constexpr const char* kTypeName = "PageCollect";
  static constexpr float kDelaySeconds = 0.1f;
  static void Describe(Describer<PageCollect>& d);

  AudioClip PageSound;
  const AudioClip& sound() const { return PageSound; }
};

/// A teddy; no counter is named for it.
class TeddyCollect : public Collectible<TeddyCollect> {
 public:
  static constexpr const char* kTypeName = "TeddyCollect";
  static constexpr float kDelaySeconds = 0.1f;
  static void Describe(Describer<TeddyCollect>& d);

  AudioClip teddySound;
  const AudioClip& sound() const { return teddySound; }
};

/// A civilian to rescue: taking it sets "IsHappy" on its animator and leaves it in
/// place for 3 s. (Not the `SaveCivilian` operation of the mission counters.)
class SaveCivilian : public Collectible<SaveCivilian> {
 public:
  static constexpr const char* kTypeName = "SaveCivilian";
  static constexpr float kDelaySeconds = 3.0f;
  static void Describe(Describer<SaveCivilian>& d);

  AudioClip saveSound;
  /// Public, but replaced on start by the civilian's own animator.
  Ref<Animator> animator;
  const AudioClip& sound() const { return saveSound; }

  void OnStart() override;

 private:
  friend Collectible;
  void PlayTakenAnimation();
};

}  // namespace fp::missions
