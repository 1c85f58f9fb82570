#pragma once
// A hinged door on its pivot object: swings toward its open or closed yaw every frame,
// and may stay shut until the player holds the key named after it.
#include <string>

#include "kit/player.h"
#include "platform/platform.h"

namespace fp::interaction {

class DoorScript : public Behaviour {
 public:
  static constexpr const char* kTypeName = "DoorScript";
  static void Describe(Describer<DoorScript>& d);

  bool open = false;            ///< the state the door swings toward
  float doorOpenAngle = 90.0f;  ///< local yaw of the open door, degrees
  float doorCloseAngle = 0.0f;  ///< local yaw of the closed door, degrees
  float smooth = 2.0f;          ///< fraction of the remaining turn covered per second
  Ref<AudioSource> myFx;
  AudioClip doorSound;        ///< every successful toggle
  AudioClip lockedDoorSound;  ///< a locked door tried without its key
  bool isLocked = false;      ///< never cleared: every use asks for the key again
  std::string doorName;       ///< the key name that opens the door when locked
  ObjectRef lockedText;       ///< the notice shown for 2 s after a refused try

  void OnStart() override;
  void OnFrame() override;

  void ChangeDoorState();

 private:
  Ref<kit::Player> m_Player;  ///< whose keys a locked door asks for
  Sequence TextActive();
};

}  // namespace fp::interaction
