#pragma once
// Trigger calls made by hand between frames, as the physics world makes them in a
// physics step: through the engine, so a hook stops at a missing reference exactly
// as it does in play.
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fp::test {

inline void Touch(Stage& s, const std::string& trigger, const std::string& body, TriggerEvent e) {
  s.engine().DispatchTrigger(s.Get<Collider>(trigger), s.Get<Collider>(body), e);
}
inline void Enter(Stage& s, const std::string& trigger, const std::string& body) {
  Touch(s, trigger, body, TriggerEvent::Enter);
}
inline void Stay(Stage& s, const std::string& trigger, const std::string& body) {
  Touch(s, trigger, body, TriggerEvent::Stay);
}

constexpr float kStep = 0.02f;  ///< frames as long as one physics step

/// Frames of one physics step each for `seconds`.
inline void Steps(Stage& s, double seconds) {
  s.Frames(static_cast<int>(seconds / kStep + 0.5), kStep);
}

enum class FiredBy { PlayerEnters, AnyBodyEnters, PlayerHoldsUse, AnyBodyHoldsUse };

inline bool ByUse(FiredBy how) {
  return how == FiredBy::PlayerHoldsUse || how == FiredBy::AnyBodyHoldsUse;
}
inline bool PlayerOnly(FiredBy how) {
  return how == FiredBy::PlayerEnters || how == FiredBy::PlayerHoldsUse;
}

/// One firing attempt by `body`: an entry, or a single physics step inside with "Use"
/// held (a tap).
inline void Fire(Stage& s, FiredBy how, const std::string& trigger, const std::string& body) {
  if (!ByUse(how)) return Enter(s, trigger, body);
  s.Hold("Use");
  Stay(s, trigger, body);
  s.Release("Use");
}

/// A body that can enter trigger volumes: a box collider on an object with a tag.
inline nlohmann::json Body(const std::string& id, const std::string& tag) {
  return Obj(id, nlohmann::json::array({{{"type", "BoxCollider"}}}), {{"tag", tag}});
}

/// A trigger volume (a box collider flagged as trigger) with more components after it.
inline nlohmann::json Volume(const std::string& id, std::vector<nlohmann::json> components,
                             nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json all = nlohmann::json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}});
  for (auto& c : components) all.push_back(std::move(c));
  return Obj(id, all, extra);
}

/// A component description: `fields` plus its class name.
inline nlohmann::json Comp(const std::string& type,
                           nlohmann::json fields = nlohmann::json::object()) {
  fields["type"] = type;
  return fields;
}

/// An object that is only switched on and off.
inline nlohmann::json Thing(const std::string& id, bool active = true) {
  return Obj(id, nlohmann::json::array(), {{"active", active}});
}

}  // namespace fp::test
