// SceneObject, Behaviour and CallList as the game calls them, on the current engine.
#include <fmt/format.h>

#include "engine/engine.h"
#include "platform/behaviour.h"
#include "platform/call_list.h"
#include "platform/object.h"

namespace fp {

using engine::TraceKind;

using engine::Engine;
using engine::ObjectData;

namespace {
// Turns a handle into its live record. A zero generation, no running engine or an object the world
// no longer has all end in MissingReference, so the calls built on this need no check of their
// own.
ObjectData& Data(ObjectId id) {
  if (id.generation != 0 && Engine::HasCurrent())
    if (ObjectData* o = Engine::Current().world().Get(id)) return *o;
  throw MissingReference{"a scene object that is gone"};
}
engine::World& W() { return Engine::Current().world(); }
}  // namespace

// The same three conditions as Data, answered with false instead of an exception.
bool SceneObject::Alive() const {
  return id_.generation != 0 && Engine::HasCurrent() && Engine::Current().world().Get(id_);
}
const std::string& SceneObject::Name() const { return Data(id_).name; }
bool SceneObject::ActiveSelf() const { return Data(id_).activeSelf; }
bool SceneObject::ActiveInHierarchy() const { return Data(id_).activeInHierarchy; }
void SceneObject::SetActive(bool active) const { Engine::Current().SetActive(Data(id_), active); }
const std::string& SceneObject::Tag() const { return Data(id_).tag; }
void SceneObject::SetTag(std::string_view tag) const {
  ObjectData& o = Data(id_);
  // The trace is told before the tag is written: afterwards the comparison would find no
  // difference. SetLayer keeps the same order.
  Engine::Current().trace().State(o.tag != tag, TraceKind::Tag, o.name,
                                  fmt::format("{} tag {}", o.name, tag), std::string(tag));
  W().SetTag(o, std::string(tag));
}
int SceneObject::Layer() const { return Data(id_).layer; }
void SceneObject::SetLayer(int layer) const {
  ObjectData& o = Data(id_);
  Engine::Current().trace().State(o.layer != layer, TraceKind::Layer, o.name,
                                  fmt::format("{} layer {}", o.name, layer), layer);
  o.layer = layer;
}

Vec3 SceneObject::Position() const { return W().WorldPosition(Data(id_)); }
void SceneObject::SetPosition(Vec3 p) const { W().SetWorldPosition(Data(id_), p); }
Quat SceneObject::Rotation() const { return W().WorldRotation(Data(id_)); }
void SceneObject::SetRotation(Quat q) const { W().SetWorldRotation(Data(id_), q); }
Vec3 SceneObject::LocalPosition() const { return Data(id_).localPosition; }
void SceneObject::SetLocalPosition(Vec3 p) const {
  ObjectData& o = Data(id_);
  o.localPosition = p;
  // The local setters write the record directly, so they must tell the world themselves. Without
  // the note, physics would not know to carry the object in again at its next sync.
  W().NoteChange(o);
}
Quat SceneObject::LocalRotation() const { return Data(id_).localRotation; }
void SceneObject::SetLocalRotation(Quat q) const {
  ObjectData& o = Data(id_);
  o.localRotation = q;
  W().NoteChange(o);
}
Vec3 SceneObject::LocalScale() const { return Data(id_).localScale; }
void SceneObject::SetLocalScale(Vec3 s) const {
  ObjectData& o = Data(id_);
  o.localScale = s;
  W().NoteChange(o);
}
// The three directions turn fixed axes by the world rotation alone, so scale does not change their
// length.
Vec3 SceneObject::Forward() const { return Rotation() * kForward; }
Vec3 SceneObject::Right() const { return Rotation() * kRight; }
Vec3 SceneObject::Up() const { return Rotation() * kUp; }

SceneObject SceneObject::Parent() const {
  ObjectData& o = Data(id_);
  // The stored parent id is looked up first, so a parent that is gone comes back as an empty
  // object and not as a dead handle.
  return W().Get(o.parent) ? SceneObject(o.parent) : SceneObject();
}
void SceneObject::SetParent(SceneObject parent) const {
  ObjectData& o = Data(id_);
  // An empty or dead parent becomes null, which stands for the scene root.
  ObjectData* p = parent.Alive() ? W().Get(parent.Id()) : nullptr;
  // Asked before anything is traced or changed, so a refused move leaves the hierarchy and the
  // trace as they were.
  if (std::string why = W().WhyNotUnder(o, p); !why.empty())
    throw FieldError{fmt::format("cannot hang '{}' under '{}': {}", o.name, p->name, why)};
  Engine::Current().trace().Emit(TraceKind::Parent, o.name,
                                 fmt::format("{} under {}", o.name, p ? p->name : "the scene root"),
                                 p ? nlohmann::json(p->name) : nlohmann::json());
  Engine::Current().SetParent(o, p);
}
std::vector<SceneObject> SceneObject::Children() const {
  // A list of its own, so a caller may move or destroy children while going through it.
  std::vector<SceneObject> out;
  for (ObjectId c : Data(id_).children) out.emplace_back(c);
  return out;
}
// This is the object's own list, not a copy. Code that calls into components while looping over it
// should copy it first, as RunEntries does.
const std::vector<Component*>& SceneObject::Components() const { return Data(id_).components; }

Component* SceneObject::AddComponentByName(std::string_view className) const {
  const ClassInfo* cls = Engine::Current().registry().Find(className);
  // An unknown class throws before the trace line is written, so the trace shows no component that
  // was never asked for by a valid name.
  if (!cls) throw FieldError{fmt::format("no component class '{}'", className)};
  Engine::Current().trace().Emit(TraceKind::AddComponent, Name(),
                                 fmt::format("{} gets {}", Name(), className));
  return Engine::Current().AddComponentAtRunTime(Data(id_), *cls);
}

void SceneObject::SendMessage(std::string_view op, const Arg& arg) const {
  Engine::Current().SendMessage(Data(id_), op, arg);
}
void SceneObject::SendMessageUpwards(std::string_view op, const Arg& arg) const {
  // The ids are gathered before the first message goes out, because a handler may move or destroy
  // objects. For a handle under a door under a room, the three hear it in that order even if the
  // handle is moved meanwhile; each id is looked up again, and one that is gone is passed over.
  std::vector<ObjectId> chain;
  for (ObjectData* o = &Data(id_); o; o = W().Get(o->parent)) chain.push_back(o->id);
  for (ObjectId id : chain)
    if (ObjectData* o = W().Get(id)) Engine::Current().SendMessage(*o, op, arg);
}

namespace {
/// Storage of object lists that went, kept for the next ones.
std::vector<std::vector<SceneObject>>& ListPool() {
  static std::vector<std::vector<SceneObject>> pool;
  return pool;
}
}  // namespace

// Takes the storage given back last, empty but with its capacity. A search repeated every frame
// then fills a list without allocating, as long as the results fit.
ObjectList::ObjectList() {
  auto& pool = ListPool();
  if (pool.empty()) return;
  items_ = std::move(pool.back());
  pool.pop_back();
}
ObjectList::~ObjectList() {
  // A list that was never filled, or whose storage was moved away, has nothing worth keeping. For
  // the others clear() drops the items but keeps the capacity, which is what the pool is for.
  if (items_.capacity() == 0) return;
  items_.clear();
  ListPool().push_back(std::move(items_));
}
// Takes over the other list's storage and leaves the pool alone, since storage drawn from it would
// be replaced at once.
ObjectList::ObjectList(ObjectList&& other) noexcept : items_(std::move(other.items_)) {}
ObjectList& ObjectList::operator=(ObjectList&& other) noexcept {
  // The old storage goes to the other list, whose destructor hands it to the pool.
  items_.swap(other.items_);
  return *this;
}
// Starts from the default constructor to get pooled storage, which assign then fills.
ObjectList::ObjectList(const ObjectList& other) : ObjectList() {
  items_.assign(other.items_.begin(), other.items_.end());
}
ObjectList& ObjectList::operator=(const ObjectList& other) {
  items_.assign(other.items_.begin(), other.items_.end());
  return *this;
}

ObjectList FindObjectsWithTag(std::string_view tag) {
  ObjectList found;
  W().FindWithTag(tag, found.items());
  return found;
}

void Destroy(SceneObject object) { Engine::Current().Destroy(Data(object.Id())); }

SceneObject SpawnCopy(const std::string& templateName, Vec3 position) {
  return Engine::Current().Spawn(templateName, position);
}

// ---- behaviours ----

void Behaviour::StartSequence(Sequence seq) {
  Engine::Current().sequences().Start(*this, std::move(seq), "");
}

void Behaviour::StartSequence(std::string_view name, const Arg& arg) {
  // Named sequences are looked up in the behaviour's class. An unknown name is reported and not
  // thrown, so the caller carries on; a known one is made for this behaviour with the argument,
  // and keeps its name so that StopSequence can find it.
  const SequenceInfo* info = classInfo().FindSequence(name);
  if (!info) {
    Engine::Current().ReportFault(
        fmt::format("{} has no sequence named '{}'", classInfo().name, name));
    return;
  }
  Engine::Current().sequences().Start(*this, info->make(*this, arg), std::string(name));
}

void Behaviour::StopSequence(std::string_view name) {
  Engine::Current().sequences().StopNamed(*this, name);
}

void Behaviour::StopAllSequences() { Engine::Current().sequences().StopAll(*this); }

// ---- call lists ----

namespace {
void RunEntries(const CallList& list, const Arg* value) {
  Engine& e = Engine::Current();
  for (const CallEntry& entry : list.entries) {
    // A missing target is reported with the component now running, if there is one, and the
    // remaining entries still run.
    if (!entry.target) {
      e.ReportMissing(e.context().component, e.context().what ? e.context().what : "call list",
                      fmt::format("call-list target of {}", entry.op));
      continue;
    }
    // The entry's own argument wins over the value passed to Run, and an empty Arg serves when
    // there is neither. An entry holding 5 that is run with 2 passes 5.
    const Arg arg = entry.arg ? *entry.arg : (value ? *value : Arg());
    SceneObject target = entry.target.raw();
    // Goes over a copy, because an operation may add a component and so move the live list's
    // storage. A component added that way is not called for this entry.
    for (Component* c : std::vector<Component*>(target.Components())) {
      // An entry that names no component calls the operation on each component that has it.
      if (!entry.component.empty() && c->classInfo().name != entry.component) continue;
      if (const OpInfo* op = c->classInfo().FindOp(entry.op)) e.Invoke(*c, *op, arg);
      // The operation may have destroyed its own object. Only this entry stops; the next ones have
      // their own targets.
      if (!target.Alive()) break;
    }
  }
}
}  // namespace

void CallList::Run() const { RunEntries(*this, nullptr); }
void CallList::Run(const Arg& value) const { RunEntries(*this, &value); }

}  // namespace fp
