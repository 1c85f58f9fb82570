#pragma once
// The level's way out that needs all three tools: each use spends one held tool (the
// hammer drops the boards, the battery lights the indicators, the key turns with its
// sound), and once all three are spent the level's end objects switch on. Its volume
// shows a hint on arrival: one while the player holds no tool, another once any is held.
#include "kit/player.h"
#include "platform/platform.h"

namespace fp::interaction {

class EndDoor : public Behaviour {
 public:
  static constexpr const char* kTypeName = "EndDoor";
  static void Describe(Describer<EndDoor>& d);

 private:
  SceneObject myTransform;  ///< own object, taken on start; nothing reads it

 public:
  bool removeOnUse = false;  ///< not read
  float removeTime = 0.0f;   ///< not read

 private:
  [[maybe_unused]] float startTime = 0.0f;  ///< not read

 public:
  Ref<kit::Player> player;  ///< whose tools the door spends
  ObjectRef board1;
  ObjectRef board2;
  Ref<MeshRenderer> sphere1;
  Ref<MeshRenderer> sphere2;
  MaterialAsset lightButtonRed;    ///< the unlit look; code never assigns it
  MaterialAsset lightButtonGreen;  ///< both indicators once the battery is spent
  ObjectRef batteries;             ///< shown once the battery is spent
  AudioClip keyUse;                ///< played on the door's own source when the key is spent
  ObjectRef EndLevel;
  ObjectRef EndLevelFalse;
  ObjectRef EndLevelTrigger;  ///< usually the level exit
  ObjectRef OneSon;
  ObjectRef text1;  ///< hint on arrival while no tool is held
  ObjectRef text2;  ///< hint on arrival while any tool is held

  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerLeave(Collider& other) override;

  void PickUpItem();

 private:
  bool hammerUsed = false;
  bool batteryUsed = false;
  bool keyUsed = false;
  void checkEnd();
};

}  // namespace fp::interaction
