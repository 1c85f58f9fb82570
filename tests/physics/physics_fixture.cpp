/*
 * Gathers trigger calls in one process-wide list and builds the JSON that test scenes are made of.
 * Each TriggerLog appends to the list through Note, and tests read it back or clear it between
 * phases. Builders that take extra fields lay them over their own defaults.
 */
#include "tests/physics/physics_fixture.h"

namespace fp::test {

using nlohmann::json;

std::vector<TriggerCall>& TriggerCalls() {
  static std::vector<TriggerCall> calls;
  return calls;
}

std::vector<std::string> TriggerEvents() {
  std::vector<std::string> out;
  for (const TriggerCall& c : TriggerCalls()) out.push_back(c.event);
  return out;
}

void TriggerLog::Note(const char* event, Collider& other) {
  TriggerCalls().push_back({Time::FrameCount(), event, object().Name(), other.object().Name()});
}

void PhysicsTest::SetUp() {
  // The registry outlasts a single test, so the type is added only when it is not there yet.
  if (!GlobalRegistry().Find(TriggerLog::kTypeName)) GlobalRegistry().Add<TriggerLog>();
  TriggerCalls().clear();
}

namespace {
// Keys in `extra` replace those already in `c`, so a caller can override a built-in field such as
// the position given to At.
json With(json c, const json& extra) {
  if (extra.is_object()) c.update(extra);  // `{}` in a call reads as null: nothing to add
  return c;
}
json V(Vec3 v) { return json::array({v.x, v.y, v.z}); }
}  // namespace

json Box(Vec3 size, json extra) {
  return With({{"type", "BoxCollider"}, {"size", V(size)}}, extra);
}
json Sphere(float radius, json extra) {
  return With({{"type", "SphereCollider"}, {"radius", radius}}, extra);
}
json Capsule(float radius, float height, json extra) {
  return With({{"type", "CapsuleCollider"}, {"radius", radius}, {"height", height}}, extra);
}
json Body(json extra) { return With({{"type", "RigidBody"}}, extra); }
json Controller() { return {{"type", "CharacterController"}}; }
json Log() { return {{"type", "TriggerLog"}}; }
json At(Vec3 position, json extra) { return With({{"position", V(position)}}, extra); }

}  // namespace fp::test
