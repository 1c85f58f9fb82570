#include "camera_fx/wp_walk.h"

namespace fp::camera_fx {

void WPWalk::Describe(Describer<WPWalk>& d) {
  d.Field("waypoint", &WPWalk::waypoint)
      .Field("patrolSpeed", &WPWalk::patrolSpeed)
      .Field("loop", &WPWalk::loop)
      .Field("dampingLook", &WPWalk::dampingLook)
      .Field("pauseDuration", &WPWalk::pauseDuration)
      .PrivateField("curTime", &WPWalk::curTime)
      .PrivateField("currentWaypoint", &WPWalk::currentWaypoint)
      .PrivateField("character", &WPWalk::character)
      .Message("patrol", &WPWalk::patrol);

  d.Needs({"waypoint"}, "the walker stops at the empty waypoint")
      .NeedsComponent("CharacterController", "the walker never moves");
}

void WPWalk::OnStart() { character = GetComponent<CharacterController>(); }

void WPWalk::OnFrame() {
  if (currentWaypoint < static_cast<int>(waypoint.size())) {
    patrol();
  } else if (loop) {
    // The walk back toward the first waypoint begins next frame.
    currentWaypoint = 0;
  }
  // Without loop a walker past its last waypoint stays where it is for good.
}

void WPWalk::patrol() {
  // A "patrol" message can come past the last waypoint, where no target is left.
  if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoint.size())) return;
  const Vec3 here = position();
  Vec3 target = waypoint[currentWaypoint]->Position();
  target.y = here.y;  // the route lies on the walker's own ground plane
  const Vec3 offset = target - here;

  if (glm::length(offset) < kArrivalDistance) {
    if (curTime == 0) curTime = Time::Now();
    // The game clock stands still while paused, so paused time does not count.
    if (Time::Now() - curTime >= pauseDuration) {
      curTime = 0;
      ++currentWaypoint;
    }
    return;
  }

  // The walk heads straight for the target; the facing only follows it.
  const Quat look = LookRotation(offset);
  object().SetRotation(Slerp(object().Rotation(), look, Time::Delta() * dampingLook));
  character->Move(glm::normalize(offset) * patrolSpeed * Time::Delta());
}

}  // namespace fp::camera_fx
