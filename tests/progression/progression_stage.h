#pragma once
// Pieces the progression tests share: bodies that walk into exits, the fade-out
// animator, trigger calls made as the physics world makes them, and class mirrors.
#include <optional>
#include <string>

#include "tests/support/harness.h"

namespace fp::test {

/// A body with a box collider, tagged `tag` ("Player" for the player's body).
inline nlohmann::json Body(const std::string& id, const std::string& tag = "Player") {
  return Obj(id, nlohmann::json::array({{{"type", "BoxCollider"}}}), {{"tag", tag}});
}

/// The screen fade: its one-second "FadeOut" clip ends by calling OnFadeComplete on
/// the object it sits on.
inline nlohmann::json FadeAnimator() {
  return {
      {"type", "Animator"},
      {"clips",
       nlohmann::json::array(
           {{{"name", "FadeOut"},
             {"trigger", "FadeOut"},
             {"length", 1.0},
             {"events", nlohmann::json::array({{{"time", 1.0}, {"op", "OnFadeComplete"}}})}}})}};
}

/// Reports `body` entering or staying in the trigger volume of `volume`, as one
/// physics step would: a missing reference stops only that call.
inline void Touch(Stage& s, const std::string& volume, const std::string& body,
                  TriggerEvent event) {
  s.engine().DispatchTrigger(s.Get<Collider>(volume), s.Get<Collider>(body), event);
}

/// A class-wide counter, by class and counter name.
inline int Mirror(const std::string& cls, const std::string& counter) {
  for (const CounterInfo& c : GlobalRegistry().Find(cls)->counters)
    if (c.name == counter) return c.get().get<int>();
  throw std::runtime_error(cls + " has no counter " + counter);
}

/// The integer stored under `key`, if any.
inline std::optional<int> Stored(Stage& s, const std::string& key) {
  return s.engine().settings().GetInt(key);
}

/// Moves the stage to scene `name` as a load request would, so its objects wake
/// with whatever the test stored beforehand.
inline void Enter(Stage& s, const std::string& name) {
  s.engine().RequestLoad(name);
  s.Frames(1);
}

}  // namespace fp::test
