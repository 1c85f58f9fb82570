#include "engine/engine.h"

#include <fmt/format.h>

#include "engine/navigation/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_loader.h"
#include "engine/ui_layout.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace fp::engine {

namespace {
Engine* g_current = nullptr;
/// Fewer objects than this going at once have their names forgotten one by one.
constexpr std::size_t kNamesInOnePass = 256;

}  // namespace

Engine::Engine(Build&& build, Registry& registry)
    : Engine(std::make_shared<const Build>(std::move(build)), registry) {}

Engine::Engine(std::shared_ptr<const Build> build, Registry& registry)
    : build_(std::move(build)),
      sceneBuilt_(build_->scenes.size(), false),
      registry_(registry),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      navigation_(std::make_unique<Navigation>(world_, *physics_)),
      sequences_(*this),
      settings_(std::make_unique<SettingsStore>()) {
  MakeCurrent();
  physics_->SetRaysHitTriggers(build_->config.raysHitTriggers);
  trace_.SetClock([this](TraceEvent& e) {
    e.frame = clock_.frame_;
    e.time = clock_.gameClock_;
    e.unscaled = clock_.realClock_;
    e.scene = activeSceneName();
  });
}

Engine::~Engine() {
  sequences_.Clear();
  physics_->Clear();
  world_.Clear();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }
void Engine::MakeCurrent() { g_current = this; }

void Engine::UseSettingsStore(std::unique_ptr<SettingsStore> store) {
  settings_ = std::move(store);
}

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  if (sceneIndex_ < 0 || sceneIndex_ >= static_cast<int>(build_->scenes.size())) return none;
  return build_->scenes[sceneIndex_].name;
}

// ---------------------------------------------------------------- scenes

void Engine::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_->scenes.size()))
    throw LoadError{
        fmt::format("{}: no scene at build index {}", build_->manifest.string(), buildIndex)};
  ReplaceScene(buildIndex);
}

void Engine::LoadSceneNow(const std::string& name) {
  int index = build_->IndexOf(name);
  if (index < 0)
    throw LoadError{fmt::format("{}: no scene named '{}'", build_->manifest.string(), name)};
  ReplaceScene(index);
}

void Engine::ReplaceSceneFile(SceneFile file) {
  const int index = build_->IndexOf(file.name);
  if (index < 0)
    throw LoadError{fmt::format("{}: no scene named '{}'", build_->manifest.string(), file.name)};
  // Others may share the build as it was: this engine takes a copy with the new file.
  auto edited = std::make_shared<Build>(*build_);
  edited->scenes[index] = std::move(file);
  build_ = std::move(edited);
  sceneBuilt_[index] = false;
}

void Engine::RequestLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_->scenes.size())) {
    ReportFault(
        fmt::format("no scene at build index {}; staying in '{}'", buildIndex, activeSceneName()));
    return;
  }
  pendingLoad_ = buildIndex;
  trace_.Emit(TraceKind::LoadRequest, "", build_->scenes[buildIndex].name,
              build_->scenes[buildIndex].name);
}

void Engine::RequestLoad(const std::string& name) {
  int index = build_->IndexOf(name);
  if (index < 0) {
    ReportFault(
        fmt::format("scene '{}' is not in the build; staying in '{}'", name, activeSceneName()));
    return;
  }
  RequestLoad(index);
}

void Engine::ClearScene() {
  audio_.EndAll();
  sequences_.Clear();
  navigation_->Clear();
  physics_->Clear();
  world_.Clear();
  ui_.ClearLabels();
  pendingStart_.clear();
  reportedSinceLoad_.clear();  // a fresh load reports its faults afresh
  sceneIndexData_ = {};
}

std::vector<ObjectId> Engine::BuildObjects(int buildIndex) {
  ClearScene();
  SceneLoader loader(*this, build_->scenes[buildIndex].path.string());
  std::vector<ObjectId> created = loader.LoadScene(build_->scenes[buildIndex].data);
  sceneBuilt_[buildIndex] = true;
  return created;
}

namespace {
/// A scratch engine for checks; the engine that plays stays the current one.
class ScratchEngine {
 public:
  ScratchEngine(const std::shared_ptr<const Build>& build, Registry& registry)
      : previous_(g_current), engine_(build, registry) {
    engine_.SetEditMode(true);
  }
  ~ScratchEngine() {
    if (previous_) previous_->MakeCurrent();
  }
  Engine& operator*() { return engine_; }
  Engine* operator->() { return &engine_; }

 private:
  Engine* previous_;
  Engine engine_;
};
}  // namespace

void Engine::CheckScene(int buildIndex) {
  if (sceneBuilt_[buildIndex]) return;
  {
    ScratchEngine scratch(build_, registry_);
    SceneLoader loader(*scratch, build_->scenes[buildIndex].path.string());
    loader.LoadScene(build_->scenes[buildIndex].data);
  }
  sceneBuilt_[buildIndex] = true;
}

void Engine::CheckAllScenes() {
  std::optional<ScratchEngine> scratch;
  for (std::size_t i = 0; i < build_->scenes.size(); ++i) {
    if (sceneBuilt_[i]) continue;
    // A scratch world of its own for each scene cost more than building the scene.
    if (scratch)
      (*scratch)->ClearScene();
    else
      scratch.emplace(build_, registry_);
    SceneLoader loader(**scratch, build_->scenes[i].path.string());
    loader.LoadScene(build_->scenes[i].data);
    sceneBuilt_[i] = true;
  }
}

void Engine::CheckTemplate(const std::string& name) {
  auto file = build_->templateFiles.find(name);
  const std::string where =
      file != build_->templateFiles.end() ? file->second.string() : "template '" + name + "'";
  std::optional<LoadError> alone;
  try {
    ScratchEngine scratch(build_, registry_);
    SceneLoader(*scratch, where).LoadTemplate(name, Vec3(0.0f));
    return;
  } catch (const LoadError& e) {
    alone = e;
  }
  // It may name objects of the scene it is copied into: any scene that takes it will do.
  if (alone->message.find("no object with id") == std::string::npos) throw *alone;
  for (std::size_t i = 0; i < build_->scenes.size(); ++i) {
    try {
      ScratchEngine scratch(build_, registry_);
      SceneLoader(*scratch, build_->scenes[i].path.string()).LoadScene(build_->scenes[i].data);
      SceneLoader(*scratch, where).LoadTemplate(name, Vec3(0.0f));
      return;
    } catch (const LoadError&) {
    }
  }
  throw *alone;
}

namespace {
void CheckWith(const std::shared_ptr<const Build>& build, Registry& registry, bool scenes) {
  std::optional<Engine> checker;
  Engine* previous = Engine::HasCurrent() ? &Engine::Current() : nullptr;
  checker.emplace(build, registry);
  if (previous) previous->MakeCurrent();
  if (scenes) checker->CheckAllScenes();
  for (const auto& [name, desc] : build->templates) checker->CheckTemplate(name);
}
}  // namespace

void CheckBuildLoads(const std::shared_ptr<const Build>& build, Registry& registry) {
  CheckWith(build, registry, true);
}

void CheckTemplates(const std::shared_ptr<const Build>& build, Registry& registry) {
  CheckWith(build, registry, false);
}

void Engine::ReplaceScene(int buildIndex) {
  // A scene that cannot be built is refused while the one playing still stands.
  pendingLoad_.reset();
  if (world_.size() > 0) CheckScene(buildIndex);
  std::vector<ObjectId> created;
  try {
    created = BuildObjects(buildIndex);
  } catch (const LoadError&) {
    ClearScene();  // nothing half-built stays behind
    throw;
  }
  sceneIndex_ = buildIndex;
  clock_.sceneLoadedAt_ = clock_.gameClock_;
  trace_.Emit(TraceKind::Scene, "", "loaded " + activeSceneName(), activeSceneName());
  // Every object of a fresh scene wakes before any of them starts.
  for (ObjectId id : created)
    if (ObjectData* o = world_.Get(id)) WakeNewlyActive(*o);
}

SceneObject Engine::Spawn(const std::string& templateName, Vec3 position) {
  auto file = build_->templateFiles.find(templateName);
  SceneLoader loader(*this, file != build_->templateFiles.end()
                                ? file->second.string()
                                : "template '" + templateName + "'");
  std::vector<ObjectId> created;
  try {
    created = loader.LoadTemplate(templateName, position);
  } catch (const LoadError& e) {
    ReportFault(e.message);
    return {};
  }
  if (created.empty()) return {};
  trace_.Emit(TraceKind::Spawn, world_.Get(created.front())->name, "copy of " + templateName);
  for (ObjectId id : created)
    if (ObjectData* o = world_.Get(id)) WakeNewlyActive(*o);
  return SceneObject(created.front());
}

// ---------------------------------------------------------------- life cycle

bool Engine::Runs(const ObjectData& obj, const Component& c) const {
  if (!obj.activeInHierarchy) return false;
  if (editMode_ && !c.classInfo().runsInEditMode) return false;
  // The class says whether it is a behaviour: no cast on the per-frame path.
  if (c.classInfo().isBehaviour && !static_cast<const Behaviour&>(c).enabled) return false;
  return true;
}

void Engine::WakeNewlyActive(ObjectData& obj) {
  if (!obj.activeInHierarchy) return;
  // Components added by these calls are not called here: each loop goes over those
  // there were when it began (a component is never taken off a live object).
  const ObjectId id = obj.id;
  if (!obj.woke) {
    obj.woke = true;
    for (std::size_t i = 0, n = obj.components.size(); i < n; ++i) {
      Component* c = obj.components[i];
      auto hook = c->classInfo().hooks[static_cast<int>(Hook::Wake)];
      if (!hook || (editMode_ && !c->classInfo().runsInEditMode)) continue;
      Guard(*c, "OnWake", [&] { hook(*c); });
      if (!world_.Get(id)) return;
    }
  }
  for (std::size_t i = 0, n = obj.components.size(); i < n; ++i)
    if (auto* animator = dynamic_cast<Animator*>(obj.components[i])) animator->Activated();
  // An audio source set to play on wake plays each time its object becomes active.
  if (!editMode_)
    for (std::size_t i = 0, n = obj.components.size(); i < n; ++i)
      if (auto* source = dynamic_cast<AudioSource*>(obj.components[i]);
          source && source->playOnWake)
        source->Play();
  pendingStart_.push_back(id);
}

void Engine::OnActiveChanged(ObjectData& obj) {
  RefreshDue(obj);
  if (obj.activeInHierarchy) {
    WakeNewlyActive(obj);
    return;
  }
  // Deactivating an object stops its hooks, its sounds and its behaviours' sequences.
  // A group switched off stops them object by object as before, each at once, in one
  // batch that SwitchActive ends.
  audio_.EndObject(obj.id);
  for (Component* c : obj.components)
    if (c->classInfo().isBehaviour) sequences_.StopAllInBatch(static_cast<Behaviour&>(*c));
}

void Engine::SwitchActive(ObjectData& obj) {
  world_.RefreshActive(obj, [this](ObjectData& o) { OnActiveChanged(o); });
  sequences_.EndBatch();
}

void Engine::SetActive(ObjectData& obj, bool active) {
  bool changed = obj.activeSelf != active;
  trace_.State(changed, TraceKind::Active, [&] {
    return StateEvent{obj.name, fmt::format("{} {}", obj.name, active ? "on" : "off"), active};
  });
  if (!changed) return;
  obj.activeSelf = active;
  SwitchActive(obj);
}

void Engine::SetParent(ObjectData& obj, ObjectData* parent) {
  world_.SetParent(obj, parent, true);
  SwitchActive(obj);
}

void Engine::Destroy(ObjectData& obj) {
  if (obj.pendingDestroy) return;
  obj.pendingDestroy = true;
  world_.MarkDestroyed(obj.id);
  trace_.Emit(TraceKind::Destroy, obj.name, "destroy " + obj.name);
}

Component* Engine::AddComponentAtRunTime(ObjectData& obj, const ClassInfo& cls) {
  Component* c = world_.AddComponent(obj, cls);
  for (const FieldInfo& f : cls.fields)
    if (f.stamp) f.stamp(*c);
  if (obj.activeInHierarchy && obj.woke) {
    if (auto hook = cls.hooks[static_cast<int>(Hook::Wake)]) Guard(*c, "OnWake", [&] { hook(*c); });
    pendingStart_.push_back(obj.id);
  }
  return c;
}

void Engine::RunStarts() {
  // Starts run before an object's first frame; an object activated later starts
  // before its first frame after activation.
  std::vector<ObjectId> pending;
  pending.swap(pendingStart_);
  for (ObjectId id : pending) StartObject(id);
}

void Engine::StartObject(ObjectId id) {
  ObjectData* o = world_.Get(id);
  if (!o || !o->activeInHierarchy) return;  // activation will list it again
  for (std::size_t i = 0; i < o->components.size(); ++i) {
    if (o->componentState[i].started) continue;
    Component* c = o->components[i];
    if (!Runs(*o, *c)) continue;
    o->componentState[i].started = true;
    world_.SetDue(*o, static_cast<std::uint32_t>(i), CallsHooksOf(*o, i));
    if (auto hook = c->classInfo().hooks[static_cast<int>(Hook::Start)])
      Guard(*c, "OnStart", [&] { hook(*c); });
    o = world_.Get(id);
    if (!o || !o->activeInHierarchy) return;
  }
}

bool Engine::CallsHooksOf(const ObjectData& o, std::size_t index) const {
  const Component& c = *o.components[index];
  return o.componentState[index].started && o.activeInHierarchy &&
         (!editMode_ || c.classInfo().runsInEditMode);
}

void Engine::RefreshDue(ObjectData& obj) {
  for (std::size_t i = 0; i < obj.components.size(); ++i)
    world_.SetDue(obj, static_cast<std::uint32_t>(i), CallsHooksOf(obj, i));
}

void Engine::SetEditMode(bool on) {
  editMode_ = on;
  for (ObjectId id : world_.order())
    if (ObjectData* o = world_.Get(id)) RefreshDue(*o);
}

bool Engine::Due(const HookEntry& e) const {
  return e.due && (!e.behaviour || static_cast<const Behaviour&>(*e.component).enabled);
}

void Engine::RunHook(Hook hook) {
  const auto& list = world_.hooks(hook);
  const char* const name = HookName(hook);
  // Objects made during the pass join next frame; a scene replaced from inside a hook
  // (tests load scenes directly) empties the list.
  const std::size_t n = list.size();
  const Context saved = context_;
  // One exception boundary for the whole pass, entered again after a fault with the
  // next entry: entering it costs nothing, where a boundary of its own around each
  // call cost a function call per hook.
  std::size_t i = 0;
  Component* current = nullptr;
  while (i < n && i < list.size()) {
    try {
      for (; i < n && i < list.size(); ++i) {
        const HookEntry& e = list[i];
        if (!Due(e)) continue;
        // The entry is copied out: a hook that adds components may move the list.
        current = e.component;
        void (*const fn)(Component&) = e.fn;
        context_ = {current, name};
        fn(*current);
      }
    } catch (const MissingReference& m) {
      ReportMissing(current, name, m.what);
      ++i;
    } catch (const FieldError& e) {
      ReportFieldError(*current, name, e);
      ++i;
    }
  }
  context_ = saved;
}

// ---------------------------------------------------------------- frames

void Engine::Step(float unscaledDt) {
  MakeCurrent();
  clock_.BeginFrame(unscaledDt);

  RunStarts();
  RunPhysicsSteps();
  RunHook(Hook::Frame);
  DispatchPointer();
  for (auto& event : ui_.TakeQueued()) event();
  sequences_.ResumeDue();
  RunHook(Hook::AfterFrame);
  DrawFrame();
  EndFrame();
}

void Engine::DispatchPointer() {
  // The topmost live button under the pointer: interface elements draw in scene order,
  // so a later one covers an earlier one.
  ObjectId under{};
  if (const auto& p = input_.pointer) {
    const float w = static_cast<float>(build_->config.screenWidth);
    const float h = static_cast<float>(build_->config.screenHeight);
    for (ObjectId id : world_.order()) {
      const ObjectData* o = world_.Get(id);
      if (!o || !o->activeInHierarchy || o->pendingDestroy) continue;
      bool isButton = false;
      for (const Component* c : o->components)
        isButton |= dynamic_cast<const Button*>(c) != nullptr;
      if (!isButton) continue;
      const PixelRect r = ResolveScreenRect(world_, id, w, h);
      if (p->x >= r.x && p->x < r.x + r.w && p->y >= r.y && p->y < r.y + r.h) under = id;
    }
  }
  if (!ui_.Hover(under)) return;
  if (ObjectData* o = world_.Get(under))
    if (Ref<Button> b = SceneObject(o->id).GetComponent<Button>(); b.raw()) b.raw()->PointerEnter();
}

void Engine::RunPhysicsSteps() {
  if (editMode_) return;
  const float step = build_->config.fixedStep;
  physicsAccumulator_ += clock_.delta_;
  int steps = 0;
  const float frameDelta = clock_.delta_;
  // A small tolerance keeps 0.02 s steps from slipping a frame through rounding.
  while (physicsAccumulator_ + 1e-7 >= step && steps < build_->config.maxStepsPerFrame) {
    physicsAccumulator_ -= step;
    ++steps;
    // What an earlier step of this frame switched on starts before this step calls it,
    // so a frame of several steps treats it as a frame of one step would.
    RunStarts();
    inPhysicsStep_ = true;
    clock_.delta_ = step;
    RunHook(Hook::PhysicsStep);
    physics_->Step(step);
    inPhysicsStep_ = false;
  }
  if (steps == build_->config.maxStepsPerFrame) physicsAccumulator_ = 0;  // no spiral
  clock_.delta_ = frameDelta;
}

void Engine::DrawFrame() {
  std::vector<DrawnLabel> previous = ui_.TakeLabels();
  RenderImage src{build_->config.screenWidth, build_->config.screenHeight, ""};
  const auto& effects = world_.postEffects();
  for (std::size_t i = 0, n = effects.size(); i < n; ++i) {
    HookEntry e = effects[i];
    if (!Due(e)) continue;
    RenderImage dst{src.width, src.height, ""};
    Guard(*e.component, "OnPostProcess", [&] { e.component->OnPostProcess(src, dst); });
    src = dst;
  }
  RunHook(Hook::DrawInterface);
  TraceLabels(std::move(previous));
}

void Engine::TraceLabels(std::vector<DrawnLabel> previous) {
  auto same = [](const DrawnLabel& a, const DrawnLabel& b) {
    return a.object == b.object && a.text == b.text && a.rect == b.rect;
  };
  const std::vector<DrawnLabel>& labels = ui_.labels();
  for (const DrawnLabel& now : labels) {
    bool was = std::any_of(previous.begin(), previous.end(), [&](auto& p) { return same(p, now); });
    // A label drawn again as it stood is described only when every write is traced.
    trace_.State(!was, TraceKind::GuiLabel, [&] {
      return StateEvent{now.object,
                        fmt::format("label \"{}\" at ({}, {}, {}, {})", now.text, now.rect.x,
                                    now.rect.y, now.rect.width, now.rect.height),
                        now.text};
    });
  }
  for (const DrawnLabel& old : previous) {
    bool still = std::any_of(labels.begin(), labels.end(), [&](auto& l) { return same(l, old); });
    if (!still)
      trace_.Emit(TraceKind::GuiLabelGone, old.object, fmt::format("label \"{}\" gone", old.text));
  }
}

void Engine::EndFrame() {
  // Every spawned copy has a name of its own: a level that spawns for ever would
  // otherwise keep a name for each copy it ever made. When a good part of the level
  // goes at once, one pass over the names after it is cheaper than finding each.
  auto& names = sceneIndexData_.byName;
  bool namesInOnePass = false;
  bool physicsEmptied = false;
  world_.CollectDestroyed(
      [&](std::size_t going, bool everything) {
        namesInOnePass = going >= kNamesInOnePass && going * 4 >= names.size();
        // Nothing stays for physics to keep: every collider and body leaves Bullet at
        // once, as when the scene is replaced, instead of each on its own below.
        if (everything) physics_->Clear();
        physicsEmptied = everything;
      },
      [&](Component& c) {
        if (c.classInfo().isBehaviour) sequences_.StopAllInBatch(static_cast<Behaviour&>(c));
        if (!physicsEmptied) physics_->Forget(c);
        audio_.End(&c, false);
      },
      [&](const ObjectData& o) {
        if (namesInOnePass) return;
        if (auto it = names.find(o.name); it != names.end() && it->second == o.id) names.erase(it);
      });
  // A name always stands for a live object, so those of the freed objects are the ones
  // whose object now reads as missing: all of them when nothing is left.
  if (namesInOnePass && world_.size() == 0)
    names.clear();
  else if (namesInOnePass)
    std::erase_if(names, [this](const auto& entry) { return world_.Get(entry.second) == nullptr; });
  sequences_.EndBatch();
  std::string error;
  if (settings_->Commit(&error)) {
    settingsFailing_ = false;
  } else if (!settingsFailing_) {
    // Told once; every later frame tries again quietly, and the run tells at its end.
    settingsFailing_ = true;
    ReportFault("stored settings not written: " + error + "; trying again every frame");
  }
  if (pendingLoad_) {
    int index = *pendingLoad_;
    pendingLoad_.reset();
    try {
      ReplaceScene(index);
    } catch (const LoadError& e) {
      ReportFault(e.message + "; staying in '" + activeSceneName() + "'");
    }
  }
}

std::vector<Gizmo> Engine::DrawGizmos() {
  ui_.BeginGizmos();
  for (const HookEntry& e : std::vector<HookEntry>(world_.hooks(Hook::DrawGizmos))) {
    ObjectData* o = world_.Get(e.object);
    if (!o || !o->activeInHierarchy) continue;
    Guard(*e.component, "OnDrawGizmos", [&] { e.fn(*e.component); });
  }
  return ui_.gizmos();
}

// ---------------------------------------------------------------- calls

void Engine::Invoke(Component& target, const OpInfo& op, const Arg& arg) {
  Guard(target, op.name.c_str(), [&] { op.call(target, arg); });
}

void Engine::SendMessage(ObjectData& obj, std::string_view op, const Arg& arg) {
  trace_.Emit(TraceKind::Message, obj.name, fmt::format("{}.{}({})", obj.name, op, arg.Describe()));
  const ObjectId id = obj.id;
  for (Component* c : std::vector<Component*>(obj.components)) {
    if (!world_.Get(id)) return;
    for (const OpInfo& info : c->classInfo().ops)
      if (info.name == op) Invoke(*c, info, arg);
  }
}

void Engine::DispatchTrigger(Collider& trigger, Collider& other, TriggerEvent event) {
  ObjectData* obj = world_.Get(trigger.object().Id());
  if (!obj) return;
  static const char* const kVerbs[] = {"enters", "stays in", "leaves"};
  const SceneObject body = other.object();
  // A body standing in a volume is told every step: recorded without allocating.
  const std::string_view bodyName = body.Alive() ? std::string_view(body.Name()) : "?";
  trace_.EmitFormatted(TraceKind::Trigger, obj->name, HookName(TriggerHook(event)), "{} {} {}",
                       bodyName, kVerbs[static_cast<int>(event)], obj->name);
  const ObjectId id = obj->id;
  for (std::size_t i = 0; i < obj->components.size(); ++i) {
    obj = world_.Get(id);
    if (!obj) return;
    Component* c = obj->components[i];
    if (!c->classInfo().HasHook(TriggerHook(event)) || !Runs(*obj, *c)) continue;
    if (!obj->componentState[i].started) {
      // Switched on earlier in this very step: its start runs before its first trigger
      // call, so the bodies already inside are not lost to it.
      StartObject(id);
      obj = world_.Get(id);
      if (!obj || !obj->componentState[i].started || !Runs(*obj, *c)) continue;
    }
    const float saved = clock_.delta_;
    clock_.delta_ = build_->config.fixedStep;
    Guard(*c, HookName(TriggerHook(event)), [&] {
      if (event == TriggerEvent::Enter) c->OnTriggerEnter(other);
      if (event == TriggerEvent::Stay) c->OnTriggerStay(other);
      if (event == TriggerEvent::Leave) c->OnTriggerLeave(other);
    });
    clock_.delta_ = saved;
  }
}

void Engine::ReportMissing(const Component* component, const std::string& what,
                           const std::string& field) {
  std::string object = "?";
  std::string cls = "?";
  if (component) {
    if (const ObjectData* o = world_.Get(component->object().Id())) object = o->name;
    cls = component->classInfo().name;
  }
  const std::string report = fmt::format(
      "missing reference in scene '{}', object '{}', {}.{}: {} is empty or "
      "destroyed; the call stopped there",
      activeSceneName(), object, cls, what, field);
  const std::string key =
      fmt::format("{}\n{}\n{}\n{}\n{}", activeSceneName(), object, cls, what, field);
  if (FirstSinceLoad(key, report)) trace_.Emit(TraceKind::Missing, object, report, field);
}

void Engine::ReportFieldError(const Component& component, const char* what, const FieldError& e) {
  // Named by object as well: two objects meeting the same bad argument are two faults.
  ReportFault("object '" + NameOf(component) + "', " + component.classInfo().name + "." + what +
              ": " + e.message);
}

void Engine::ReportFault(const std::string& message) {
  if (FirstSinceLoad(activeSceneName() + "\n" + message, message))
    trace_.Emit(TraceKind::Error, "", message);
}

std::string Engine::NameOf(const Component& component) const {
  const ObjectData* o = world_.Get(component.object().Id());
  return o ? o->name : "?";
}

bool Engine::FirstSinceLoad(const std::string& key, const std::string& report) {
  auto [at, isNew] = faultIndex_.try_emplace(key, faultCounts_.size());
  if (isNew) faultCounts_.push_back({report, 0});
  ++faultCounts_[at->second].count;
  return reportedSinceLoad_.insert(key).second;
}

// ---------------------------------------------------------------- globals

void Engine::SetTimeScale(float s) {
  trace_.State(s != clock_.timeScale_, TraceKind::TimeScale, "", fmt::format("time scale {}", s),
               s);
  clock_.timeScale_ = s;
}

AudioFrame Engine::TakeAudio() {
  const SceneObject camera = Cameras::Main();
  return audio_.Take(world_, camera.Id(), listenerVolume_);
}

void Engine::SetListenerVolume(float v) {
  trace_.State(v != listenerVolume_, TraceKind::ListenerVolume, "",
               fmt::format("listener volume {}", v), v);
  listenerVolume_ = v;
}

}  // namespace fp::engine
