#pragma once
// A patrolling character: walks its waypoints in order on its own ground plane,
// turning smoothly toward the next one and waiting at each. It steps with the frame
// time, so it stands still while the game is paused.
#include <vector>

#include "platform/platform.h"

namespace fp::camera_fx {

class WPWalk : public Behaviour {
 public:
  static constexpr const char* kTypeName = "WPWalk";
  static void Describe(Describer<WPWalk>& d);

  std::vector<ObjectRef> waypoint;  ///< the route, visited in order
  float patrolSpeed = 3.0f;         ///< scene units per second
  bool loop = true;                 ///< after the last waypoint, start again at the first
  float dampingLook = 6.0f;         ///< fraction of the remaining turn per second
  float pauseDuration = 0.0f;       ///< seconds of game time to wait at each waypoint

  void OnStart() override;
  void OnFrame() override;

 private:
  /// Within this distance (scene units, horizontally) a waypoint counts as reached.
  static constexpr float kArrivalDistance = 0.5f;

  float curTime = 0;        ///< game time the wait at this waypoint began; 0: not waiting
  int currentWaypoint = 0;  ///< index of the waypoint being approached
  Ref<CharacterController> character;

  void patrol();
};

}  // namespace fp::camera_fx
