#pragma once
// The loaded scene's objects: slots with generations, the hierarchy, components,
// the tag index and the per-hook call lists of the frame loop.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component_rooms.h"
#include "platform/describe.h"
#include "platform/object.h"

namespace fp::engine {

struct ObjectData {
  // What a frame reads of most objects comes first, beside the slot's generation, so
  // that finding an object and asking whether it is live reads one cache line.
  ObjectId id;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool woke = false;            ///< wake hooks have run
  bool pendingDestroy = false;  ///< goes at the end of the frame
  bool changeListed = false;    ///< waits in the world's list of changed objects
  bool freeing = false;         ///< listed to be freed at the end of this frame
  int layer = 0;
  std::uint64_t serial = 0;  ///< creation order
  ObjectId parent{};
  std::string name;
  std::string tag;
  std::vector<ObjectId> children;
  Vec3 localPosition{0.0f};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1.0f};
  std::vector<Component*> components;  ///< in authored order, owned by the world
  /// Per component, beside the list above.
  struct ComponentState {
    void* room = nullptr;  ///< where the world made it
    /// Where its entries stand in each hook list (the last one is the post-process
    /// list), so that its due state can be set without a search.
    std::array<std::uint32_t, kHookCount + 1> hookAt;
    bool started = false;  ///< its start hook has run
  };
  /// Kept with the components, not on the heap: a level frees 100,000 of these at once.
  std::vector<ComponentState, RoomAllocator<ComponentState>> componentState;

  ObjectData() = default;
  explicit ObjectData(ComponentRooms* rooms)
      : componentState(RoomAllocator<ComponentState>(rooms)) {}
};

inline constexpr std::uint32_t kNotListed = ~std::uint32_t{0};

/// A behaviour's hook as the frame loop calls it.
struct HookEntry {
  Component* component;
  void (*fn)(Component&);
  ObjectId object;
  std::uint32_t index;  ///< position of the component on its object
  /// The object is live, has started this component, and edit mode lets it run. Kept
  /// here, beside the call, and changed only when one of those changes, so a frame's
  /// pass reads nothing else of the object.
  bool due = false;
  bool behaviour = false;  ///< the component can be disabled on its own
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Null when the id is empty or the object is gone.
  ObjectData* Get(ObjectId id);
  const ObjectData* Get(ObjectId id) const;

  ObjectData& Create(std::string name);
  /// Adds a component of a registered class; hooks are listed at once.
  Component* AddComponent(ObjectData& obj, const ClassInfo& cls);

  void SetParent(ObjectData& child, ObjectData* parent, bool keepWorldPose);
  /// Why `child` may not hang under `parent` (null: the scene root) in play: it would
  /// be its own ancestor, or objects would hang deeper than scene files may put them.
  /// Empty when it may.
  std::string WhyNotUnder(const ObjectData& child, const ObjectData* parent) const;
  void SetTag(ObjectData& obj, std::string tag);
  /// Recomputes activeInHierarchy below `obj`; calls `changed` for each object whose
  /// activeInHierarchy flipped, parents before children.
  template <class F>
  void RefreshActive(ObjectData& obj, F&& changed);

  Vec3 WorldPosition(const ObjectData& o) const;
  Quat WorldRotation(const ObjectData& o) const;
  Vec3 WorldScale(const ObjectData& o) const;
  void SetWorldPosition(ObjectData& o, Vec3 p);
  void SetWorldRotation(ObjectData& o, Quat q);

  /// Active objects with this tag, in creation order (destroyed-this-frame included).
  void FindWithTag(std::string_view tag, std::vector<SceneObject>& out) const;

  /// All objects in creation order (including inactive).
  const std::vector<ObjectId>& order() const { return order_; }
  const std::vector<HookEntry>& hooks(Hook h) const { return hooks_[static_cast<int>(h)]; }
  /// Components with a post-process hook (fn unused).
  const std::vector<HookEntry>& postEffects() const { return postEffects_; }

  /// Sets whether the hooks of the object's `index`-th component are called.
  void SetDue(ObjectData& obj, std::uint32_t index, bool due);

  /// Lists an object marked pendingDestroy for CollectDestroyed.
  void MarkDestroyed(ObjectId id) { doomed_.push_back(id); }
  /// Frees every object marked pendingDestroy. First tells `plan` how many objects go
  /// (those below the marked ones too) and whether that is every object of the world,
  /// so other systems can let go of them in bulk; then hands each object, once and in
  /// the order destroyed, to `objectGone` and then its components to `beforeFree`, so
  /// other systems can forget them.
  template <class P, class F, class G>
  void CollectDestroyed(P&& plan, F&& beforeFree, G&& objectGone);
  void Clear();  ///< frees everything (scene replaced)
  /// Frees objects at once, before they ever woke (a copy that could not be made).
  void Discard(const std::vector<ObjectId>& ids);
  std::size_t size() const { return order_.size(); }

  /// Counts changes that move or reshape what physics sees: poses, parents, active
  /// flags, objects and components made or freed. Equal counts mean nothing changed.
  std::uint64_t changes() const { return changes_; }
  /// Notes that `obj` moved, switched or was reshaped: counted, and listed once for
  /// the physics world, which carries in only what changed (with what hangs below it).
  void NoteChange(ObjectData& obj) {
    ++changes_;
    if (obj.changeListed) return;
    obj.changeListed = true;
    changed_.push_back(obj.id);
  }
  /// Hands over the objects noted since the last call (gone ones included: check
  /// them). Their `changeListed` stays set until the taker clears it as it carries
  /// each one in, so an object listed again in the meantime is not listed twice.
  void TakeChanged(std::vector<ObjectId>& out);

 private:
  /// Objects live in their slots, and slots in blocks that never move: freeing an
  /// object gives nothing back to the heap, and its slot is the next one used.
  struct Slot {
    std::uint32_t generation = 1;
    bool live = false;  ///< holds an object (read here, not at the far end of `data`)
    std::optional<ObjectData> data;
  };
  static constexpr std::uint32_t kSlotsPerBlock = 256;
  Slot& SlotAt(std::uint32_t index) {
    return slotBlocks_[index / kSlotsPerBlock][index % kSlotsPerBlock];
  }
  /// Ends the object's components, then the object, and lets its slot be used again.
  void FreeSlot(std::uint32_t index);
  /// Adds what hangs below the listed objects and keeps each live object once, in the
  /// order first listed, marking it `freeing`.
  void ListWithDescendants(std::vector<ObjectId>& ids);
  /// Frees the objects ListWithDescendants listed in one pass over each list they
  /// stand in, however many there are; when they are all the world has, the lists are
  /// emptied without looking at them.
  void FreeListed(const std::vector<ObjectId>& listed);
  /// Once every object is freed: the component rooms, the creation order, the hook
  /// lists and the post effects hold nothing of them.
  void EmptyObjectLists();
  void RemoveFromHookLists();
  ComponentRooms rooms_;  ///< before the slots: what they hold lives in it
  std::vector<std::unique_ptr<Slot[]>> slotBlocks_;
  std::uint32_t slotCount_ = 0;
  std::vector<std::uint32_t> freeSlots_;
  std::uint64_t nextSerial_ = 1;
  std::vector<ObjectId> order_;
  /// Looked up by a tag's view, without making a string of it.
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<ObjectId>, TagHash, std::equal_to<>> tagIndex_;
  std::array<std::vector<HookEntry>, kHookCount> hooks_;
  std::vector<HookEntry> postEffects_;
  std::vector<ObjectId> doomed_;   ///< destroyed this frame
  std::vector<ObjectId> changed_;  ///< noted by NoteChange, not yet taken
  std::vector<ObjectId> freeing_;  ///< scratch of CollectDestroyed
  bool needsCompaction_ = false;
  std::uint64_t changes_ = 0;
};

// ---- templates ----

template <class F>
void World::RefreshActive(ObjectData& obj, F&& changed) {
  const ObjectData* parent = Get(obj.parent);
  bool now = obj.activeSelf && (parent == nullptr || parent->activeInHierarchy);
  if (now != obj.activeInHierarchy) {
    obj.activeInHierarchy = now;
    NoteChange(obj);
    changed(obj);
  }
  for (ObjectId c : std::vector<ObjectId>(obj.children))
    if (ObjectData* child = Get(c)) RefreshActive(*child, changed);
}

template <class P, class F, class G>
void World::CollectDestroyed(P&& plan, F&& beforeFree, G&& objectGone) {
  if (doomed_.empty()) return;
  std::vector<ObjectId>& doomed = freeing_;
  doomed.clear();
  doomed.swap(doomed_);
  // Children go with their parents: list them too, so their components are forgotten.
  ListWithDescendants(doomed);
  plan(doomed.size(), doomed.size() == order_.size());
  for (ObjectId id : doomed)
    if (ObjectData* o = Get(id)) {
      objectGone(*o);
      for (Component* c : o->components) beforeFree(*c);
    }
  FreeListed(doomed);
  RemoveFromHookLists();
}

}  // namespace fp::engine
