#pragma once
// The runtime: owns the loaded scene, the clocks, the input state, the physics world,
// the stored settings and the trace, and plays frames in a fixed order:
//
//   1. start hooks of objects that have not started yet
//   2. physics steps (fixed step of scaled time): pending starts, step hooks,
//      simulation, trigger hooks (a volume switched on within the step starts first)
//   3. per-frame hooks, then interface events (pointer enters, clicks, sliders)
//   4. timed-sequence resumptions
//   5. after-frame hooks (animators advance here: their hook is an after-frame one)
//   6. post-process effects, then immediate-mode interface drawing
//   7. destruction of objects destroyed this frame
//   8. stored settings committed; a requested scene load replaces the scene
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/audio_view.h"
#include "engine/build.h"
#include "engine/frame_clock.h"
#include "engine/input_state.h"
#include "engine/interface_state.h"
#include "engine/sequences.h"
#include "engine/services_state.h"
#include "engine/settings_store.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "platform/describe.h"
#include "platform/ui.h"

namespace fp::engine {

class PhysicsWorld;
class Navigation;

class Engine {
 public:
  /// The build is shared, never copied: every engine of a run (the pre-check, each
  /// restart) reads the same scene descriptions.
  explicit Engine(std::shared_ptr<const Build> build, Registry& registry = GlobalRegistry());
  explicit Engine(Build&& build, Registry& registry = GlobalRegistry());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine whose frames are playing (the one made last, unless switched).
  static Engine& Current();
  static bool HasCurrent();
  void MakeCurrent();

  // ---- setup ----
  void UseSettingsStore(std::unique_ptr<SettingsStore> store);
  /// Loads a scene at once (before the first frame). Throws LoadError for bad data;
  /// the scene that was loaded before stays as it was.
  void LoadSceneNow(int buildIndex);
  void LoadSceneNow(const std::string& name);
  /// Builds a scene's objects in a scratch world, unwoken, and throws LoadError when it
  /// cannot be built. Scenes once built are not built again.
  void CheckScene(int buildIndex);
  /// CheckScene for every scene not yet built, one after the other in one scratch world,
  /// each replacing the one before as a scene load does.
  void CheckAllScenes();
  /// Takes every scene of the build as known to build, when CheckBuildLoads has just
  /// built them all: a load then needs no second build in a scratch world first.
  void TrustCheckedScenes() { sceneBuilt_.assign(sceneBuilt_.size(), true); }
  /// Makes a copy of a build template in a scratch world; throws LoadError when it cannot
  /// be made. A template naming scene objects must fit at least one scene of the build.
  void CheckTemplate(const std::string& name);
  /// Takes a new version of a scene's file (edited while playing) for the next load.
  void ReplaceSceneFile(SceneFile file);
  /// Edit mode: the scene is open but not played; only edit-mode classes run hooks.
  void SetEditMode(bool on);
  bool editMode() const { return editMode_; }

  // ---- frames ----
  /// Plays one frame of `unscaledDt` real seconds.
  void Step(float unscaledDt);
  /// Draws edit-mode gizmos of the loaded scene.
  std::vector<Gizmo> DrawGizmos();

  // ---- scene objects (the platform API lands here) ----
  World& world() { return world_; }
  const Build& build() const { return *build_; }
  const std::shared_ptr<const Build>& sharedBuild() const { return build_; }
  Registry& registry() { return registry_; }
  void SetActive(ObjectData& obj, bool active);
  /// Hangs `obj` under `parent` (the scene root when null), keeping its world pose.
  /// Whatever becomes live or not live by it wakes, starts or ends its sequences
  /// exactly as SetActive would have it.
  void SetParent(ObjectData& obj, ObjectData* parent);
  void Destroy(ObjectData& obj);
  SceneObject Spawn(const std::string& templateName, Vec3 position);
  Component* AddComponentAtRunTime(ObjectData& obj, const ClassInfo& cls);
  void RequestLoad(int buildIndex);
  void RequestLoad(const std::string& name);
  int activeSceneIndex() const { return sceneIndex_; }
  /// Ambient light and sky of the loaded scene (the defaults before any is loaded).
  SceneLook sceneLook() const {
    return sceneIndex_ < 0 ? SceneLook{} : build_->scenes[sceneIndex_].look;
  }
  const std::string& activeSceneName() const;

  // ---- calls into behaviours, each a boundary where a missing reference stops ----
  /// Calls an operation; a MissingReference inside it is reported and stops it only.
  void Invoke(Component& target, const OpInfo& op, const Arg& arg);
  /// Sends a message by name to one object's components.
  void SendMessage(ObjectData& obj, std::string_view op, const Arg& arg);
  /// Called by the physics world for each trigger event.
  void DispatchTrigger(Collider& trigger, Collider& other, TriggerEvent event);
  /// Runs `fn` as the body of a hook of `component`: a MissingReference is reported
  /// once, naming scene, object, class and `what`, and ends only this call.
  template <class F>
  void Guard(Component& component, const char* what, F&& fn);
  void ReportMissing(const Component* component, const std::string& what, const std::string& field);
  /// A bad argument met by `component`'s hook or operation `what`.
  void ReportFieldError(const Component& component, const char* what, const FieldError& e);
  /// A fault of level data that is not a missing reference (bad argument, unknown op).
  void ReportFault(const std::string& message);

  /// One distinct fault of the run and how often it happened. A fault that repeats
  /// (a hook meeting the same missing reference every frame) is reported once per
  /// scene load and counted every time.
  struct FaultCount {
    std::string report;  ///< the line reported the first time
    long count = 0;
  };
  const std::vector<FaultCount>& faultCounts() const { return faultCounts_; }

  // ---- clocks ----
  const FrameClock& clock() const { return clock_; }
  void SetTimeScale(float s);
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float v);

  // ---- subsystems ----
  InputState& input() { return input_; }
  PhysicsWorld& physics() { return *physics_; }
  Navigation& navigation() { return *navigation_; }
  SequenceScheduler& sequences() { return sequences_; }
  SettingsStore& settings() { return *settings_; }
  Trace& trace() { return trace_; }
  /// The record of sounds a sound front end plays (off until it listens).
  AudioLog& audio() { return audio_; }
  /// What sounded since the last call, with the listener on the main camera.
  AudioFrame TakeAudio();
  ServicesState& services() { return services_; }
  /// Interface input of the frame, the labels and gizmos drawn.
  InterfaceState& ui() { return ui_; }

  /// Objects of the loaded scene by authored id, and their authored descriptions (for copies).
  struct SceneIndex {
    std::unordered_map<std::string, ObjectId> byName;
    std::unordered_map<std::string, const nlohmann::json*> authored;  ///< held by the build
    std::unordered_map<std::string, int> copies;  ///< per template, for copy names
  };
  SceneIndex& sceneIndex() { return sceneIndexData_; }

  /// Behaviour and hook currently running, for reports.
  struct Context {
    const Component* component = nullptr;
    const char* what = nullptr;
  };
  Context& context() { return context_; }

 private:
  void ReplaceScene(int buildIndex);
  void ClearScene();
  /// Builds the scene's objects without waking them; throws LoadError.
  std::vector<ObjectId> BuildObjects(int buildIndex);
  void Instantiate(const nlohmann::json& scene);
  void WakeNewlyActive(ObjectData& obj);
  void OnActiveChanged(ObjectData& obj);
  /// Brings `obj` and what hangs below it in line with their active flags.
  void SwitchActive(ObjectData& obj);
  void RunStarts();
  /// Runs the start hooks an object's live components have not run yet.
  void StartObject(ObjectId id);
  void RunHook(Hook hook);
  void RunPhysicsSteps();
  void DispatchPointer();
  void DrawFrame();
  void EndFrame();
  bool Runs(const ObjectData& obj, const Component& c) const;
  /// Whether a listed hook is called now: its object has started it, is live, and the
  /// behaviour is enabled.
  bool Due(const HookEntry& e) const;
  /// Whether the object's `index`-th component has its hooks called (enabled aside).
  bool CallsHooksOf(const ObjectData& o, std::size_t index) const;
  /// Brings the due state of the object's hook entries up to date.
  void RefreshDue(ObjectData& obj);
  void TraceLabels(std::vector<DrawnLabel> previous);
  /// The name of the object a component sits on, "?" once it is gone.
  std::string NameOf(const Component& component) const;
  /// Counts a fault; true when it was not yet reported since the scene loaded.
  bool FirstSinceLoad(const std::string& key, const std::string& report);

  std::shared_ptr<const Build> build_;
  std::vector<bool> sceneBuilt_;  ///< per build index: known to build
  Registry& registry_;
  World world_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Navigation> navigation_;
  SequenceScheduler sequences_;
  std::unique_ptr<SettingsStore> settings_;
  Trace trace_;
  AudioLog audio_;
  InputState input_;
  ServicesState services_;
  InterfaceState ui_;
  FrameClock clock_;
  Context context_;
  SceneIndex sceneIndexData_;
  std::vector<FaultCount> faultCounts_;
  std::unordered_map<std::string, std::size_t>
      faultIndex_;  ///< by scene, object, class, hook, field
  std::unordered_set<std::string> reportedSinceLoad_;

  bool editMode_ = false;
  int sceneIndex_ = -1;
  std::optional<int> pendingLoad_;
  std::vector<ObjectId> pendingStart_;  ///< woken or re-activated, not yet started
  double physicsAccumulator_ = 0;
  float listenerVolume_ = 1;
  bool inPhysicsStep_ = false;
  bool settingsFailing_ = false;  ///< the last commit failed; told once until one succeeds
};

/// Builds every scene and makes a copy of every template in scratch worlds, so that a
/// bad file stops a run or a check before anything plays. Throws LoadError.
void CheckBuildLoads(const std::shared_ptr<const Build>& build,
                     Registry& registry = GlobalRegistry());
/// The templates only, as CheckBuildLoads checks them.
void CheckTemplates(const std::shared_ptr<const Build>& build,
                    Registry& registry = GlobalRegistry());

template <class F>
void Engine::Guard(Component& component, const char* what, F&& fn) {
  const Context saved = context_;
  context_ = {&component, what};
  try {
    fn();
  } catch (const MissingReference& m) {
    ReportMissing(&component, what, m.what);
  } catch (const FieldError& e) {
    ReportFieldError(component, what, e);
  }
  context_ = saved;
}

}  // namespace fp::engine
