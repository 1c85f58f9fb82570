#pragma once
// What `fpmission check` knows about the game's level data: one small table per kind
// of fault. Each row names classes (or a tag) and says what stops working in play when
// the level data gets it wrong. A new behaviour's needs are new rows here; the checker
// itself reads only the scene files and the class registry.
#include <string>
#include <vector>

namespace fp::app::check {

/// Editor-set references that a hook or operation uses without testing them. A list
/// field must have no empty slot (an empty list is fine).
struct ReferenceRule {
  std::vector<std::string> classes;
  std::vector<std::string> fields;
  std::string consequence;  ///< what stops working, e.g. "the exit never fades out"
  /// Operations that use the fields and that only the scene data calls; the fields are
  /// needed only when something in the scene calls one of them. Empty: a hook uses them.
  std::vector<std::string> usedBy = {};
};

/// Components that a behaviour fetches at run time from its own object, or from the
/// object that one of its fields names.
struct ComponentRule {
  std::vector<std::string> classes;
  std::string component;  ///< class name, or a kind of ComponentKinds()
  std::string consequence;
  std::string on = {};    ///< field naming the object; empty: the behaviour's own object
  std::string when = {};  ///< field that must be set (true, non-empty) for the need to arise
};

/// String fields holding a scene name, loaded by `loadingOp`. A name must be a scene of
/// the build; an empty one is a fault only when something in the scene calls the op.
struct SceneFieldRule {
  std::vector<std::string> classes;
  std::string field;
  std::string loadingOp;
};

/// Operations whose argument is the name of the scene they load (level-select buttons).
struct SceneArgRule {
  std::string cls;
  std::string op;
};

/// Messages sent by name: `opField` names the operation, `targetField` the receiver.
struct MessageRule {
  std::string cls;
  std::string opField;
  std::string targetField;
};

/// Mission counters: each completes when no active object carries its tag.
struct CounterRule {
  std::string cls;
  std::string tag;
};

/// Tags that make the crosshair interaction call a behaviour of the tagged object.
struct PropRule {
  std::string tag;
  std::string behaviour;
  std::string op;  ///< the operation the interaction calls
};

/// Behaviours that find the player through the main camera's PlayerCamera.
struct PlayerRule {
  std::string cls;
  std::string consequence;
  std::string when = {};  ///< as in ComponentRule
};

/// A component kind that several classes satisfy (a reference to a collider accepts a
/// box, a sphere or a capsule).
struct ComponentKind {
  std::string kind;
  std::vector<std::string> classes;
};

/// Exits: their `animator` must have a clip started by the fade trigger, and that
/// clip an event calling the end operation on the exit's own object.
inline constexpr const char* kExitAnimatorField = "animator";
inline constexpr const char* kFadeTrigger = "FadeOut";
inline constexpr const char* kFadeEndOp = "OnFadeComplete";

const std::vector<ReferenceRule>& ReferenceRules();
const std::vector<ComponentRule>& ComponentRules();
const std::vector<SceneFieldRule>& SceneFieldRules();
const std::vector<SceneArgRule>& SceneArgRules();
const std::vector<MessageRule>& MessageRules();
const std::vector<CounterRule>& CounterRules();
const std::vector<PropRule>& PropRules();
const std::vector<PlayerRule>& PlayerRules();
const std::vector<ComponentKind>& ComponentKinds();
const std::vector<std::string>& ExitClasses();

}  // namespace fp::app::check
