#include "engine/world.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/parent_links.h"

namespace fp::detail {
struct ComponentAccess {
  static void Bind(Component& c, ObjectId owner, const ClassInfo& cls) {
    c.owner_ = owner;
    c.class_ = &cls;
  }
};
}  // namespace fp::detail

namespace fp::engine {

World::World() = default;
World::~World() { Clear(); }

ObjectData* World::Get(ObjectId id) {
  if (id.generation == 0 || id.index >= slotCount_) return nullptr;
  Slot& s = SlotAt(id.index);
  if (s.generation != id.generation || !s.live) return nullptr;
  return &*s.data;
}

const ObjectData* World::Get(ObjectId id) const { return const_cast<World*>(this)->Get(id); }

ObjectData& World::Create(std::string name) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = slotCount_++;
    if (index % kSlotsPerBlock == 0)
      slotBlocks_.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
  }
  Slot& s = SlotAt(index);
  ObjectData& o = s.data.emplace(&rooms_);
  s.live = true;
  o.id = ObjectId{index, s.generation};
  NoteChange(o);
  o.name = std::move(name);
  o.serial = nextSerial_++;
  order_.push_back(o.id);
  tagIndex_[o.tag].push_back(o.id);
  return o;
}

void World::FreeSlot(std::uint32_t index) {
  Slot& s = SlotAt(index);
  // Every handle to the old object reads as missing from here on, its components'
  // own ends included.
  if (++s.generation == 0) s.generation = 1;
  ObjectData& o = *s.data;
  for (std::size_t i = 0; i < o.components.size(); ++i) {
    Component* c = o.components[i];
    void* room = o.componentState[i].room;
    if (!room) {
      delete c;
      continue;
    }
    const ClassInfo& cls = c->classInfo();
    c->~Component();
    rooms_.Give(room, cls.size, cls.align);
  }
  s.data.reset();
  s.live = false;
  freeSlots_.push_back(index);
}

Component* World::AddComponent(ObjectData& obj, const ClassInfo& cls) {
  void* room = nullptr;
  Component* raw;
  if (cls.construct) {
    room = rooms_.Take(cls.size, cls.align);
    try {
      raw = cls.construct(room);
    } catch (...) {
      rooms_.Give(room, cls.size, cls.align);
      throw;
    }
  } else {
    raw = cls.create().release();  // a class made without the registry's help
  }
  NoteChange(obj);
  detail::ComponentAccess::Bind(*raw, obj.id, cls);
  obj.components.push_back(raw);
  auto index = static_cast<std::uint32_t>(obj.components.size() - 1);
  ObjectData::ComponentState& state = obj.componentState.emplace_back();
  state.room = room;
  auto& at = state.hookAt;
  at.fill(kNotListed);
  for (int h = 0; h < kHookCount; ++h)
    if (cls.hooks[h]) {
      at[h] = static_cast<std::uint32_t>(hooks_[h].size());
      hooks_[h].push_back({raw, cls.hooks[h], obj.id, index, false, cls.isBehaviour});
    }
  if (cls.HasHook(Hook::PostProcess)) {
    at[kHookCount] = static_cast<std::uint32_t>(postEffects_.size());
    postEffects_.push_back({raw, nullptr, obj.id, index, false, cls.isBehaviour});
  }
  return raw;
}

void World::TakeChanged(std::vector<ObjectId>& out) {
  out.clear();
  out.swap(changed_);
}

void World::SetDue(ObjectData& obj, std::uint32_t index, bool due) {
  const auto& at = obj.componentState[index].hookAt;
  for (int h = 0; h < kHookCount; ++h)
    if (at[h] != kNotListed) hooks_[h][at[h]].due = due;
  if (at[kHookCount] != kNotListed) postEffects_[at[kHookCount]].due = due;
}

void World::SetTag(ObjectData& obj, std::string tag) {
  if (obj.tag == tag) return;
  auto& old = tagIndex_[obj.tag];
  // An object is listed once; one just made (a level loading) stands at the end.
  if (auto it = std::find(old.rbegin(), old.rend(), obj.id); it != old.rend())
    old.erase(std::next(it).base());
  obj.tag = std::move(tag);
  // Keep each tag's list in creation order so finds are stable.
  auto& now = tagIndex_[obj.tag];
  const ObjectData* last = now.empty() ? nullptr : Get(now.back());
  if (!last || last->serial < obj.serial) {
    now.push_back(obj.id);  // the newest of its tag, as every object of a level loading
    return;
  }
  auto later = std::upper_bound(now.begin(), now.end(), obj.serial,
                                [this](std::uint64_t serial, ObjectId b) {
                                  const ObjectData* o = Get(b);
                                  return o && serial < o->serial;
                                });
  now.insert(later, obj.id);
}

Vec3 World::WorldScale(const ObjectData& o) const {
  const ObjectData* p = Get(o.parent);
  return p ? WorldScale(*p) * o.localScale : o.localScale;
}

Quat World::WorldRotation(const ObjectData& o) const {
  const ObjectData* p = Get(o.parent);
  return p ? WorldRotation(*p) * o.localRotation : o.localRotation;
}

Vec3 World::WorldPosition(const ObjectData& o) const {
  const ObjectData* p = Get(o.parent);
  if (!p) return o.localPosition;
  return WorldPosition(*p) + WorldRotation(*p) * (WorldScale(*p) * o.localPosition);
}

void World::SetWorldPosition(ObjectData& o, Vec3 pos) {
  NoteChange(o);
  const ObjectData* p = Get(o.parent);
  if (!p) {
    o.localPosition = pos;
    return;
  }
  Vec3 scale = WorldScale(*p);
  Vec3 local = glm::inverse(WorldRotation(*p)) * (pos - WorldPosition(*p));
  o.localPosition = Vec3(scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
                         scale.z != 0 ? local.z / scale.z : 0);
}

void World::SetWorldRotation(ObjectData& o, Quat q) {
  NoteChange(o);
  const ObjectData* p = Get(o.parent);
  o.localRotation = p ? glm::normalize(glm::inverse(WorldRotation(*p)) * q) : q;
}

void World::SetParent(ObjectData& child, ObjectData* parent, bool keepWorldPose) {
  for (ObjectData* p = parent; p; p = Get(p->parent))
    if (p == &child) return;  // would make a loop: refused
  NoteChange(child);
  // The world pose is only worked out when it is kept: scene files link long chains of
  // parents, and walking each chain for a pose that is thrown away made that quadratic.
  Vec3 pos{0.0f}, scale{1.0f};
  Quat rot{1, 0, 0, 0};
  if (keepWorldPose) {
    pos = WorldPosition(child);
    rot = WorldRotation(child);
    scale = WorldScale(child);
  }
  if (ObjectData* old = Get(child.parent)) {
    auto& c = old->children;
    c.erase(std::remove(c.begin(), c.end(), child.id), c.end());
  }
  child.parent = parent ? parent->id : ObjectId{};
  if (parent) parent->children.push_back(child.id);
  if (keepWorldPose) {
    SetWorldPosition(child, pos);
    SetWorldRotation(child, rot);
    Vec3 ps = parent ? WorldScale(*parent) : Vec3(1.0f);
    child.localScale =
        Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
             ps.z != 0 ? scale.z / ps.z : scale.z);
  }
}

std::string World::WhyNotUnder(const ObjectData& child, const ObjectData* parent) const {
  if (!parent) return "";
  if (parent == &child) return "an object cannot be its own parent";
  int depth = 1;  // where the child would stand: a root's children stand at 1
  for (const ObjectData* p = Get(parent->parent); p; p = Get(p->parent), ++depth)
    if (p == &child)
      return fmt::format("'{}' hangs below '{}': the parents would go round in a circle",
                         parent->name, child.name);
  // What hangs below the child moves down with it; the walk stops at the first object
  // that would stand too deep, so its cost stays within the limit's reach.
  std::vector<std::pair<const ObjectData*, int>> below{{&child, depth}};
  while (!below.empty()) {
    auto [o, at] = below.back();
    below.pop_back();
    if (at > kMaxObjectDepth)
      return fmt::format(
          "'{}' would stand {} levels below the scene root, more than the limit of {}", o->name, at,
          kMaxObjectDepth);
    for (ObjectId c : o->children)
      if (const ObjectData* d = Get(c)) below.emplace_back(d, at + 1);
  }
  return "";
}

void World::FindWithTag(std::string_view tag, std::vector<SceneObject>& out) const {
  out.clear();
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return;
  for (ObjectId id : it->second)
    if (const ObjectData* o = Get(id); o && o->activeInHierarchy) out.emplace_back(id);
}

void World::ListWithDescendants(std::vector<ObjectId>& ids) {
  // An object destroyed with its parent as well is listed twice: it goes once, where
  // it was first listed, and what hangs below it is listed after it once. Each entry is
  // kept at or before where it was read, so the list is read and written in one pass.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const ObjectId id = ids[i];
    ObjectData* o = Get(id);
    if (!o || o->freeing) continue;
    o->freeing = true;
    ids[kept++] = id;
    for (ObjectId c : o->children) ids.push_back(c);
  }
  ids.resize(kept);
}

void World::FreeListed(const std::vector<ObjectId>& listed) {
  const bool everything = listed.size() == order_.size();
  changes_ += listed.size();
  if (everything) {
    // The whole level goes: no list keeps anything, so none needs looking through.
    for (ObjectId id : listed) FreeSlot(id.index);
    for (auto& [tag, list] : tagIndex_) list.clear();
    EmptyObjectLists();
    return;
  }
  // The lists they stand in are each filtered once, after the slots are freed: a
  // freed object's handle then reads as missing.
  std::vector<ObjectId> parents;
  std::vector<std::vector<ObjectId>*> tagLists;
  for (ObjectId id : listed) {
    const ObjectData* o = Get(id);
    if (o->parent.generation != 0) parents.push_back(o->parent);
    tagLists.push_back(&tagIndex_[o->tag]);
    FreeSlot(id.index);
  }
  if (!listed.empty()) needsCompaction_ = true;
  auto freed = [this](ObjectId id) { return Get(id) == nullptr; };
  std::sort(tagLists.begin(), tagLists.end());
  tagLists.erase(std::unique(tagLists.begin(), tagLists.end()), tagLists.end());
  for (auto* list : tagLists) std::erase_if(*list, freed);
  auto byIndex = [](ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
  };
  std::sort(parents.begin(), parents.end(), byIndex);
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (ObjectId p : parents)
    if (ObjectData* parent = Get(p)) std::erase_if(parent->children, freed);
  std::erase_if(order_, freed);
}

void World::Discard(const std::vector<ObjectId>& ids) {
  std::vector<ObjectId> listed(ids);
  ListWithDescendants(listed);
  FreeListed(listed);
  RemoveFromHookLists();
}

void World::RemoveFromHookLists() {
  if (!needsCompaction_) return;
  // One pass per list: entries of freed objects go, the others move up and their
  // objects learn where they now stand.
  auto compact = [this](std::vector<HookEntry>& list, int column) {
    std::size_t kept = 0;
    for (const HookEntry& e : list) {
      ObjectData* o = Get(e.object);
      if (!o) continue;
      o->componentState[e.index].hookAt[column] = static_cast<std::uint32_t>(kept);
      list[kept++] = e;
    }
    list.resize(kept);
  };
  for (int h = 0; h < kHookCount; ++h) compact(hooks_[h], h);
  compact(postEffects_, kHookCount);
  needsCompaction_ = false;
}

void World::Clear() {
  // The whole scene goes at once: no per-object bookkeeping, so a large scene is
  // replaced in linear time.
  for (std::uint32_t index = 0; index < slotCount_; ++index)
    if (SlotAt(index).live) FreeSlot(index);
  EmptyObjectLists();
  tagIndex_.clear();
  doomed_.clear();
  changed_.clear();
  ++changes_;
}

void World::EmptyObjectLists() {
  rooms_.Reset();
  order_.clear();
  for (auto& list : hooks_) list.clear();
  postEffects_.clear();
  needsCompaction_ = false;
}

}  // namespace fp::engine
