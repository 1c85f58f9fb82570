#pragma once
// The switching triggers that arm and disarm parts of a level as the player gets
// there: each switches a fixed list of scene objects on or off, in order, and then
// does nothing more, removes itself at once, or removes itself `waitTime` seconds
// later. Their names tell the level situation they were made for (soldier,
// civilian, photo, key, final); what they do is generic.
//
// A "Use" member switches again in every physics step the button is held inside
// (switching an object to the state it has changes nothing); a timed one also starts
// a new wait in every such step, and the first wait to end removes the trigger, so it
// goes `waitTime` seconds after the first held step whatever the player does next.
#include "triggers/firing_trigger.h"

namespace fp::triggers {

enum class Afterwards {
  Nothing,          ///< stays armed for the whole level
  DestroyAtOnce,    ///< the trigger's own object goes at the end of the frame
  WaitThenDestroy,  ///< a WaitForSec of `waitTime` seconds, then the trigger goes
};

/// Each member declares kFiresOn, kAfterwards, its Switch() and, when timed, a
/// `waitTime` field (float or whole seconds) and optionally a BeforeDestroy() step.
template <class Self>
class SwitchingTrigger : public FiringTrigger<Self> {
 protected:
  friend FiringTrigger<Self>;
  void Fire() {
    self().Switch();
    if constexpr (Self::kAfterwards == Afterwards::DestroyAtOnce) Destroy(this->object());
    if constexpr (Self::kAfterwards == Afterwards::WaitThenDestroy)
      this->StartSequence(WaitForSec());
  }
  Sequence WaitForSec() {
    co_await WaitSeconds(self().waitTime);  // an int waitTime waits whole seconds
    if constexpr (requires(Self & s) { s.BeforeDestroy(); }) self().BeforeDestroy();
    Destroy(this->object());
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class NewTrigger : public SwitchingTrigger<NewTrigger> {
 public:
  static constexpr const char* kTypeName = "NewTrigger";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerEnters;
  static constexpr Afterwards kAfterwards = Afterwards::DestroyAtOnce;
  static void Describe(Describer<NewTrigger>& d);
  ObjectRef ObjTriggerF1, ObjTriggerF2;  ///< switched off
  ObjectRef ObjTriggerT1, ObjTriggerT2;  ///< switched on

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTrigger2 : public SwitchingTrigger<NewTrigger2> {
 public:
  static constexpr const char* kTypeName = "NewTrigger2";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::WaitThenDestroy;
  static void Describe(Describer<NewTrigger2>& d);
  ObjectRef ObjTrigger, ObjTrigger1, ObjTrigger2;  ///< switched on
  ObjectRef ObjTrigger3;                           ///< switched off
  float waitTime = 0;                              ///< seconds, fractions allowed

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTrigger2a : public SwitchingTrigger<NewTrigger2a> {
 public:
  static constexpr const char* kTypeName = "NewTrigger2a";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::Nothing;
  static void Describe(Describer<NewTrigger2a>& d);
  ObjectRef ObjTrigger;   ///< switched on
  ObjectRef ObjTrigger2;  ///< switched off

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTrigger3 : public SwitchingTrigger<NewTrigger3> {
 public:
  static constexpr const char* kTypeName = "NewTrigger3";
  static constexpr FiresOn kFiresOn = FiresOn::AnyBodyEnters;
  static constexpr Afterwards kAfterwards = Afterwards::Nothing;
  static void Describe(Describer<NewTrigger3>& d);
  ObjectRef ObjTrigger, ObjTrigger2, ObjTrigger3;  ///< switched on

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTriggerCivilian : public SwitchingTrigger<NewTriggerCivilian> {
 public:
  static constexpr const char* kTypeName = "NewTriggerCivilian";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::WaitThenDestroy;
  static void Describe(Describer<NewTriggerCivilian>& d);
  ObjectRef ObjTrigger;  ///< switched on
  float waitTime = 0;    ///< seconds, fractions allowed

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTriggerExp : public SwitchingTrigger<NewTriggerExp> {
 public:
  static constexpr const char* kTypeName = "NewTriggerExp";
  static constexpr FiresOn kFiresOn = FiresOn::AnyBodyHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::Nothing;
  static void Describe(Describer<NewTriggerExp>& d);
  ObjectRef ObjTrigger;                                          ///< switched off
  ObjectRef ObjTrigger1, ObjTrigger2, ObjTrigger3, ObjTrigger4;  ///< switched on

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTriggerFinal : public SwitchingTrigger<NewTriggerFinal> {
 public:
  static constexpr const char* kTypeName = "NewTriggerFinal";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::Nothing;
  static void Describe(Describer<NewTriggerFinal>& d);
  ObjectRef ObjTrigger;                ///< switched off
  ObjectRef ObjTrigger1, ObjTrigger2;  ///< switched on

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTriggerKey1 : public SwitchingTrigger<NewTriggerKey1> {
 public:
  static constexpr const char* kTypeName = "NewTriggerKey1";
  static constexpr FiresOn kFiresOn = FiresOn::AnyBodyHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::Nothing;
  static void Describe(Describer<NewTriggerKey1>& d);
  ObjectRef ObjTrigger, ObjTrigger1;  ///< switched on

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTriggerPhoto : public SwitchingTrigger<NewTriggerPhoto> {
 public:
  static constexpr const char* kTypeName = "NewTriggerPhoto";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::WaitThenDestroy;
  static void Describe(Describer<NewTriggerPhoto>& d);
  ObjectRef ObjTrigger1, ObjTrigger2, ObjTrigger3, ObjTrigger4;  ///< switched on
  int waitTime = 0;                                              ///< whole seconds

 private:
  friend SwitchingTrigger;
  void Switch();
};

class NewTriggerPhotoEnd : public SwitchingTrigger<NewTriggerPhotoEnd> {
 public:
  static constexpr const char* kTypeName = "NewTriggerPhotoEnd";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::WaitThenDestroy;
  static void Describe(Describer<NewTriggerPhotoEnd>& d);
  ObjectRef PhotoTrigger;  ///< switched off
  ObjectRef EndTrigger;    ///< switched on
  ObjectRef TextObj;       ///< shown for the wait, hidden again before the trigger goes
  int waitTime = 0;        ///< whole seconds

 private:
  friend SwitchingTrigger;
  void Switch();
  void BeforeDestroy() { TextObj->SetActive(false); }
};

class NewTriggerSoldier : public SwitchingTrigger<NewTriggerSoldier> {
 public:
  static constexpr const char* kTypeName = "NewTriggerSoldier";
  static constexpr FiresOn kFiresOn = FiresOn::PlayerHoldsUse;
  static constexpr Afterwards kAfterwards = Afterwards::WaitThenDestroy;
  static void Describe(Describer<NewTriggerSoldier>& d);
  ObjectRef ObjTrigger;  ///< switched on
  int waitTime = 0;      ///< whole seconds

 private:
  friend SwitchingTrigger;
  void Switch();
};

class New2TriggerSoldier : public SwitchingTrigger<New2TriggerSoldier> {
 public:
  static constexpr const char* kTypeName = "New2TriggerSoldier";
  static constexpr FiresOn kFiresOn = FiresOn::AnyBodyEnters;
  static constexpr Afterwards kAfterwards = Afterwards::DestroyAtOnce;
  static void Describe(Describer<New2TriggerSoldier>& d);
  ObjectRef ObjTrigger;                ///< switched off
  ObjectRef ObjTrigger2, ObjTrigger3;  ///< switched on

 private:
  friend SwitchingTrigger;
  void Switch();
};

}  // namespace fp::triggers
