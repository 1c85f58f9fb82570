#pragma once
// A small stage for tests: a build made of JSON scenes, played frame by frame.
//
//   fp::test::Stage stage({scene});
//   stage.Frames(3);                         // 3 frames of 1/60 s
//   EXPECT_EQ(stage.Text("ammoLabel"), "5");
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/platform.h"

namespace fp::test {

class Stage {
 public:
  /// Loads the first scene at once; class-wide counters start from their initial values.
  Stage(std::initializer_list<nlohmann::json> scenes, engine::BuildConfig config = {},
        std::map<std::string, nlohmann::json> templates = {});
  Stage(const Stage&) = delete;

  engine::Engine& engine() { return engine_; }
  /// Plays `n` frames of `dt` real seconds each.
  void Frames(int n, float dt = 1.0f / 60.0f);
  /// Plays frames until `seconds` of real time have passed.
  void Seconds(double seconds, float dt = 1.0f / 60.0f);

  SceneObject Object(const std::string& id);
  template <class T>
  T& Get(const std::string& id) {
    Ref<T> r = Object(id).GetComponent<T>();
    if (!r.raw()) throw std::runtime_error("object '" + id + "' has no " + T::kTypeName);
    return *r.raw();
  }
  std::string Text(const std::string& id);
  bool Active(const std::string& id);
  bool Exists(const std::string& id);

  // Input for the next frame(s).
  void Hold(const std::string& button);
  void Release(const std::string& button);
  void Press(Key key);
  void SetAxis(const std::string& axis, float value);
  /// Clicks a button in the next frame, after its per-frame hooks, as a touch does.
  void Click(const std::string& buttonObject);
  /// Calls an operation of an object in the next frame, as a button bound to it would.
  void Tap(const std::string& object, const std::string& op);

  /// Trace events of a kind (all kinds when none), optionally about one object.
  std::vector<engine::TraceEvent> Events(std::optional<engine::TraceKind> kind = std::nullopt,
                                         const std::string& object = "");
  /// The same, the kind given by its printed name ("sound"); an unknown name throws.
  std::vector<engine::TraceEvent> Events(std::string_view kind, const std::string& object = "");
  std::vector<std::string> Log() { return engine_.trace().logLines(); }
  int Count(engine::TraceKind kind) { return static_cast<int>(Events(kind).size()); }
  int Count(std::string_view kind) { return static_cast<int>(Events(kind).size()); }

 private:
  engine::Engine engine_;
  std::vector<std::string> held_;
};

/// An object description: {"id": id, "components": [...]} plus any extra keys.
nlohmann::json Obj(const std::string& id, nlohmann::json components = nlohmann::json::array(),
                   nlohmann::json extra = nlohmann::json::object());
/// A scene with these objects.
nlohmann::json Scene(const std::string& name, std::vector<nlohmann::json> objects);

}  // namespace fp::test
