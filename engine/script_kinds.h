#pragma once
// What an input script can do and check, as two tables: one entry per step kind
// ({"hold": ...}, {"click": ...}) and one per expectation kind ({"expect": {"text": ...}}).
// The script reader knows a step by its entry, its messages name the entries, and
// docs/command-line.md lists every one of them (a test holds it to that). Another
// layer (the player kit's steps) adds its entries at start-up; a new kind is one
// entry and its handler.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/world.h"

namespace fp::engine {

class Engine;

/// A button or axis a step holds past its own frame.
struct HeldInput {
  std::string name;
  double until;  ///< unscaled seconds it is let go at
  float value;
};

/// What steps leave to later frames: held input, and whether the run ends or
/// starts again.
struct ScriptState {
  std::vector<HeldInput> holds;  ///< buttons
  std::vector<HeldInput> axes;
  bool stop = false;
  bool restart = false;
};

/// One step being applied: the engine, the step as written and the script's state.
struct StepCall {
  Engine& engine;
  const nlohmann::json& step;
  double time;  ///< unscaled seconds since the run began
  ScriptState& state;
};

/// How a step went. A failed step and a missed expectation both fail the run.
struct StepResult {
  enum class Outcome { Done, Failed, Missed };
  Outcome outcome = Outcome::Done;
  std::string message;  ///< what failed, or the differences an expectation found

  static StepResult Done() { return {}; }
  static StepResult Fail(std::string m) { return {Outcome::Failed, std::move(m)}; }
  /// An expectation that was not met, with its differences.
  static StepResult Missed(std::string diff) { return {Outcome::Missed, std::move(diff)}; }
};

struct StepKind {
  std::string key;                  ///< the step's own key: "hold"
  std::vector<std::string> fields;  ///< other keys it reads: "for", "value"
  std::function<StepResult(StepCall&)> apply;
};

/// An expectation kind checks what its key holds and returns the differences it
/// found, joined by "; ", or nothing.
using ExpectCheck = std::function<std::string(Engine&, const nlohmann::json& want)>;
struct ExpectKind {
  std::string key;  ///< "text", "position", ...
  ExpectCheck check;
};

/// Every step kind and expectation kind, the script's own first.
const std::vector<StepKind>& StepKinds();
const std::vector<ExpectKind>& ExpectKinds();
const StepKind* FindStepKind(const std::string& key);
const ExpectKind* FindExpectKind(const std::string& key);
/// Adds a kind of another layer. A key of the script's own kinds is refused
/// (std::logic_error), as two kinds under one key would leave a step meaning either; a
/// layer registering its kind again (each test of the kit does) puts its handler back.
void AddStepKind(StepKind kind);
void AddExpectKind(ExpectKind kind);

/// Checks every expectation of {"expect": {...}}: the differences joined by "; ".
std::string CheckExpectations(Engine& engine, const nlohmann::json& want);

namespace script {
/// The loaded scene's object with this authored id, or null.
ObjectData* Find(Engine& engine, const std::string& id);
bool IsVec3(const nlohmann::json& j);
/// Equal as the stored floats a script compares can be: to 1e-4 of the larger size.
bool Near(double a, double b);
/// The script's own kinds; the tables hold them before any other layer's.
std::vector<StepKind> CoreSteps();
std::vector<ExpectKind> CoreExpectations();
}  // namespace script

}  // namespace fp::engine
