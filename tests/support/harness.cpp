/*
 * Plays scenes given as JSON in a real engine, so that a test can feed input, step frames and read
 * back objects and trace events. Input calls write into the engine's input or queue work on its
 * ui, and the next frame played picks that up. Buttons under Hold are also remembered in the
 * stage, because the end of a frame clears what was newly pressed. Obj and Scene build the JSON
 * that the constructor takes.
 */
#include "tests/support/harness.h"

#include <stdexcept>

namespace fp::test {

Stage::Stage(std::initializer_list<nlohmann::json> scenes, engine::BuildConfig config,
             std::map<std::string, nlohmann::json> templates)
    : engine_(engine::MakeBuild(std::vector<nlohmann::json>(scenes), std::move(config),
                                std::move(templates))) {
  // Comes before the load, since a reset afterwards would also wipe whatever the load itself had
  // counted.
  GlobalRegistry().ResetCounters();
  engine_.LoadSceneNow(0);
}

void Stage::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    // A test may keep two stages alive, so each frame first makes its own engine the current one.
    engine_.MakeCurrent();
    engine_.Step(dt);
    // What is pressed lasts one frame.
    for (const std::string& p : engine_.input().pressed) engine_.input().held.erase(p);
    engine_.input().EndFrame();
    // Puts back the buttons erased above, so they stay down until Release.
    for (const std::string& h : held_) engine_.input().held.insert(h);
  }
}

void Stage::Seconds(double seconds, float dt) {
  // Rounds to the nearest frame: 2.5 s at the default dt divides to just under 150, which
  // truncation alone would turn into 149.
  int n = static_cast<int>(seconds / dt + 0.5);
  Frames(n, dt);
}

SceneObject Stage::Object(const std::string& id) {
  auto& names = engine_.sceneIndex().byName;
  auto it = names.find(id);
  if (it == names.end()) return {};
  return SceneObject(it->second);
}

std::string Stage::Text(const std::string& id) { return Get<TextLabel>(id).text(); }
bool Stage::Active(const std::string& id) { return Object(id).ActiveSelf(); }
bool Stage::Exists(const std::string& id) { return Object(id).Alive(); }

void Stage::Hold(const std::string& button) {
  engine_.input().Hold(button, engine_.input().held.count(button) > 0);
  held_.push_back(button);
}
void Stage::Release(const std::string& button) {
  engine_.input().held.erase(button);
  // Removes every copy, so one Release undoes repeated Holds.
  held_.erase(std::remove(held_.begin(), held_.end(), button), held_.end());
}
void Stage::Press(Key key) { engine_.input().keysPressed.insert(key); }
void Stage::Click(const std::string& buttonObject) {
  Ref<Button> button = Object(buttonObject).GetComponent<Button>();
  engine_.ui().Queue([button] {
    // Checked when the queue runs, as the button may be gone by then.
    if (button) button->Click();
  });
}
void Stage::Tap(const std::string& object, const std::string& op) {
  SceneObject target = Object(object);
  engine_.ui().Queue([target, op] {
    if (target) target.SendMessage(op);
  });
}
void Stage::SetAxis(const std::string& axis, float value) { engine_.input().axes[axis] = value; }

std::vector<engine::TraceEvent> Stage::Events(std::optional<engine::TraceKind> kind,
                                              const std::string& object) {
  std::vector<engine::TraceEvent> out;
  for (const auto& e : engine_.trace().events())
    if ((!kind || e.kind == *kind) && (object.empty() || e.object == object)) out.push_back(e);
  return out;
}

std::vector<engine::TraceEvent> Stage::Events(std::string_view kind, const std::string& object) {
  if (kind.empty()) return Events(std::nullopt, object);
  // A misspelt kind would count nothing and pass a test that expects nothing.
  const auto known = engine::TraceKindNamed(kind);
  if (!known) throw std::invalid_argument("no trace event kind \"" + std::string(kind) + "\"");
  return Events(*known, object);
}

nlohmann::json Obj(const std::string& id, nlohmann::json components, nlohmann::json extra) {
  nlohmann::json o = extra;
  // Set after copying the extras, so id and components win over equal keys there.
  o["id"] = id;
  o["components"] = std::move(components);
  return o;
}

nlohmann::json Scene(const std::string& name, std::vector<nlohmann::json> objects) {
  return nlohmann::json{{"name", name}, {"objects", objects}};
}

}  // namespace fp::test
