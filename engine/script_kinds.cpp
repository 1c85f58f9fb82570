/*
 * Keeps the two tables of step and expectation kinds and runs an expectation object against the
 * second. Both live in one static object filled with the core kinds first; other layers then
 * append or replace entries behind them. Lookups are linear by key, and an empty result from a
 * check means it was met.
 */
#include "engine/script_kinds.h"

#include <cmath>
#include <stdexcept>

#include "engine/engine.h"

namespace fp::engine {

namespace {

// Member order matters: each count is taken from its already filled vector, and indexes below it
// mark the core kinds.
struct Tables {
  std::vector<StepKind> steps = script::CoreSteps();
  std::vector<ExpectKind> expects = script::CoreExpectations();
  std::size_t coreSteps = steps.size();
  std::size_t coreExpects = expects.size();
};

// Built on the first call, so even the earliest registration finds the core kinds in place.
Tables& TheTables() {
  static Tables t;
  return t;
}

/// Puts `kind` in `list`. A layer registering again (each test of the kit does) puts
/// its handler back; the script's own kinds are never replaced.
template <class Kind>
void Add(std::vector<Kind>& list, std::size_t core, Kind kind, const char* what) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].key != kind.key) continue;
    if (i < core)
      throw std::logic_error(std::string("the script's own ") + what + " \"" + kind.key +
                             "\" cannot be replaced");
    list[i] = std::move(kind);
    return;
  }
  list.push_back(std::move(kind));
}

// The pointer leads into the vector, so appending another kind may invalidate it.
template <class Kind>
const Kind* FindIn(const std::vector<Kind>& list, const std::string& key) {
  for (const Kind& k : list)
    if (k.key == key) return &k;
  return nullptr;
}

}  // namespace

const std::vector<StepKind>& StepKinds() { return TheTables().steps; }
const std::vector<ExpectKind>& ExpectKinds() { return TheTables().expects; }
const StepKind* FindStepKind(const std::string& key) { return FindIn(StepKinds(), key); }
const ExpectKind* FindExpectKind(const std::string& key) { return FindIn(ExpectKinds(), key); }

void AddStepKind(StepKind kind) {
  Tables& t = TheTables();
  Add(t.steps, t.coreSteps, std::move(kind), "step");
}
void AddExpectKind(ExpectKind kind) {
  Tables& t = TheTables();
  Add(t.expects, t.coreExpects, std::move(kind), "expectation");
}

std::string CheckExpectations(Engine& engine, const nlohmann::json& want) {
  std::string out;
  for (auto it = want.begin(); it != want.end(); ++it) {
    const ExpectKind* kind = FindExpectKind(it.key());
    // An unknown key counts as a difference, so a misspelt expectation fails instead of passing
    // unnoticed.
    std::string diff =
        kind ? kind->check(engine, it.value()) : "a known expectation, not \"" + it.key() + "\"";
    if (!diff.empty()) out += (out.empty() ? "" : "; ") + diff;
  }
  return out;
}

namespace script {

ObjectData* Find(Engine& engine, const std::string& id) {
  auto& names = engine.sceneIndex().byName;
  auto it = names.find(id);
  return it == names.end() ? nullptr : engine.world().Get(it->second);
}

bool IsVec3(const nlohmann::json& j) {
  return j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number();
}

// The tolerance scales with `b` alone and never drops below 1e-4: for b = 200 it is 0.02.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b)); }

}  // namespace script

}  // namespace fp::engine
