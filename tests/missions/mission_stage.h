#pragma once
// Small pieces the mission tests share: the player's body and trigger calls made the
// way the physics world makes them.
#include <string>

#include "tests/support/harness.h"

namespace fp::test {

/// The player's body: tagged "Player", with the capsule the trigger volumes see.
inline nlohmann::json PlayerBody(nlohmann::json extra = nlohmann::json::object()) {
  extra["tag"] = "Player";
  return Obj("player", nlohmann::json::array({{{"type", "CapsuleCollider"}}}), extra);
}

/// Reports `body` entering, staying in or leaving the trigger volume of `volume`, as
/// one physics step would: missing references stop only that call, step time applies.
inline void Touch(Stage& s, const std::string& volume, TriggerEvent event,
                  const std::string& body = "player") {
  s.engine().DispatchTrigger(s.Get<Collider>(volume), s.Get<Collider>(body), event);
}

/// Value of a class-wide counter, by class and counter name.
inline int ClassTally(const std::string& cls, const std::string& counter) {
  for (const CounterInfo& c : GlobalRegistry().Find(cls)->counters)
    if (c.name == counter) return c.get().get<int>();
  throw std::runtime_error(cls + " has no counter " + counter);
}

}  // namespace fp::test
