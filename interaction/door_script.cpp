#include "interaction/door_script.h"

#include "interaction/prop_toggle.h"
#include "kit/player_camera.h"

namespace fp::interaction {

namespace {
constexpr int kLockedNoticeSeconds = 2;
}  // namespace

void DoorScript::Describe(Describer<DoorScript>& d) {
  d.Field("open", &DoorScript::open)
      .Field("doorOpenAngle", &DoorScript::doorOpenAngle)
      .Field("doorCloseAngle", &DoorScript::doorCloseAngle)
      .Field("smooth", &DoorScript::smooth)
      .Field("myFx", &DoorScript::myFx)
      .Field("doorSound", &DoorScript::doorSound)
      .Field("lockedDoorSound", &DoorScript::lockedDoorSound)
      .Field("isLocked", &DoorScript::isLocked)
      .Field("doorName", &DoorScript::doorName)
      .Field("lockedText", &DoorScript::lockedText)
      .Op("ChangeDoorState", &DoorScript::ChangeDoorState)
      .Sequence("TextActive", &DoorScript::TextActive);

  d.Needs({"myFx"}, "using the door stops at its sound: a locked door shows no notice")
      .Needs({"lockedText"}, "every use of the door stops at its locked notice")
      .UsedThroughTag("Door", "ChangeDoorState")
      .FindsPlayer("the locked door never opens, even with its key", "isLocked");
}

// Without a main camera naming the player this stops here and the door keeps no
// player: it still swings when unlocked, and a locked try fails before any sound.
void DoorScript::OnStart() { m_Player = &kit::FindPlayer(); }

void DoorScript::OnFrame() {
  const Quat target = Euler(0.0f, open ? doorOpenAngle : doorCloseAngle, 0.0f);
  // The whole local rotation is driven, so any tilt of the pivot is levelled too.
  object().SetLocalRotation(Slerp(object().LocalRotation(), target, smooth * Time::Delta()));
}

void DoorScript::ChangeDoorState() {
  if (isLocked && !m_Player->hasKeyName(doorName)) {
    myFx->PlayOneShot(lockedDoorSound);
    StartSequence("TextActive");
    return;
  }
  FlipAndPlay(open, myFx, doorSound);
  lockedText->SetActive(false);
}

// Each refused try runs its own notice: the first to end hides it for all.
Sequence DoorScript::TextActive() {
  lockedText->SetActive(true);
  co_await WaitSeconds(kLockedNoticeSeconds);
  lockedText->SetActive(false);
}

}  // namespace fp::interaction
