/*
 * Adds the damage and kill_player steps to the input scripts' step table. Each body checks its
 * JSON, finds its target in the running engine and invokes an operation looked up by name,
 * returning an empty string on success or an error text. AsStep wraps a body, chosen at compile
 * time, as the function the table stores.
 */
#include "apps/kit_steps.h"

#include "engine/engine.h"
#include "engine/script_kinds.h"
#include "kit/player_camera.h"

namespace fp::app {

namespace {

using Json = nlohmann::json;

/// Calls `op` on the first component of `target` that offers it; false if none does.
bool InvokeFirst(engine::Engine& e, SceneObject target, const char* op, const Arg& arg) {
  for (Component* c : target.Components())
    if (const OpInfo* info = c->classInfo().FindOp(op)) {
      e.Invoke(*c, *info, arg);
      return true;
    }
  return false;
}

std::string Damage(engine::Engine& e, const Json& step) {
  // On a const json, operator[] requires the key to exist, so "amount" is tested with contains
  // first; "damage" must already be present when this runs.
  if (!step["damage"].is_string() || !step.contains("amount") || !step["amount"].is_number())
    return "\"damage\" needs an object id and a number \"amount\"";
  const std::string id = step["damage"].get<std::string>();
  auto it = e.sceneIndex().byName.find(id);
  // A name that is indexed but whose SceneObject tests false counts as not found.
  if (it == e.sceneIndex().byName.end() || !SceneObject(it->second))
    return "no object '" + id + "' to damage";
  if (!InvokeFirst(e, SceneObject(it->second), "TakeDamage",
                   Arg::Float(step["amount"].get<float>())))
    return "object '" + id + "' has nothing that takes damage";
  return "";
}

std::string KillPlayer(engine::Engine& e, const Json& step) {
  // The comparison is by JSON type as well as value, so false, 1 and "true" are all refused.
  if (step["kill_player"] != true) return "\"kill_player\" is written true";
  try {
    kit::Player& player = kit::FindPlayer();
    e.Invoke(player, *player.classInfo().FindOp("Kill"), Arg());
  } catch (const MissingReference& m) {
    return "no player to kill: " + m.what + " is missing";
  }
  return "";
}

/// A kit step as the script's table runs it: an error text fails the step.
template <std::string (*Apply)(engine::Engine&, const Json&)>
engine::StepResult AsStep(engine::StepCall& c) {
  std::string error = Apply(c.engine, c.step);
  return error.empty() ? engine::StepResult::Done() : engine::StepResult::Fail(std::move(error));
}

}  // namespace

void RegisterKitSteps() {
  engine::AddStepKind({"damage", {"amount"}, AsStep<Damage>});
  engine::AddStepKind({"kill_player", {}, AsStep<KillPlayer>});
}

}  // namespace fp::app
