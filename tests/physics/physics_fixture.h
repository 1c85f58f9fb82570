#pragma once
// What the physics tests share: a behaviour that writes down the trigger calls of its
// volume, and short builders for the collider and body components of test scenes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fp::test {

/// One trigger call: the frame it came in, the event and the other collider's object.
struct TriggerCall {
  long frame;
  std::string event;  ///< "enter", "stay" or "leave"
  std::string volume;
  std::string other;
};

std::vector<TriggerCall>& TriggerCalls();
/// The events alone, in order ("enter", "stay", ...).
std::vector<std::string> TriggerEvents();

/// Writes down every trigger call of the volume on its object.
class TriggerLog : public Behaviour {
 public:
  static constexpr const char* kTypeName = "TriggerLog";
  static void Describe(Describer<TriggerLog>&) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerLeave(Collider& other) override { Note("leave", other); }

 private:
  void Note(const char* event, Collider& other);
};

/// Table rows show as their names in test reports (bring it in with `using`).
template <class Row>
requires requires(const Row& r) { r.name; }
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

/// Registers the test behaviours once and empties the call log before each test.
class PhysicsTest : public testing::Test {
 protected:
  void SetUp() override;
};

nlohmann::json Box(Vec3 size, nlohmann::json extra = nlohmann::json::object());
nlohmann::json Sphere(float radius, nlohmann::json extra = nlohmann::json::object());
nlohmann::json Capsule(float radius, float height, nlohmann::json extra = nlohmann::json::object());
nlohmann::json Body(nlohmann::json extra = nlohmann::json::object());
nlohmann::json Controller();
nlohmann::json Log();
nlohmann::json At(Vec3 position, nlohmann::json extra = nlohmann::json::object());

}  // namespace fp::test
