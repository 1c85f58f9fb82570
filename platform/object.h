#pragma once
// Scene objects as the game sees them: checked handles into the loaded scene.
// A handle to an object destroyed in an earlier frame (or never set) is not dangling:
// every use of it throws MissingReference, which stops the hook that used it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arg.h"
#include "platform/maths.h"
#include "platform/missing_reference.h"

namespace fp {

class Component;
template <class T>
class Ref;

/// Slot index plus generation: a slot reused by a later object has a new generation.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 means "no object"
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class SceneObject {
 public:
  SceneObject() = default;
  explicit SceneObject(ObjectId id) : id_(id) {}

  /// True while the object exists (it may be inactive). A destroyed object stays
  /// alive until the end of the frame in which it was destroyed.
  bool Alive() const;
  explicit operator bool() const { return Alive(); }
  ObjectId Id() const { return id_; }
  friend bool operator==(const SceneObject& a, const SceneObject& b) { return a.id_ == b.id_; }

  /// The object's id in its scene file (copies get "<template>#<n>").
  const std::string& Name() const;

  bool ActiveSelf() const;
  bool ActiveInHierarchy() const;
  void SetActive(bool active) const;

  const std::string& Tag() const;
  void SetTag(std::string_view tag) const;
  bool CompareTag(std::string_view tag) const { return Tag() == tag; }
  int Layer() const;
  void SetLayer(int layer) const;

  // Transform. World values compose the parent chain (position, rotation, scale).
  Vec3 Position() const;
  void SetPosition(Vec3 world) const;
  Quat Rotation() const;
  void SetRotation(Quat world) const;
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 local) const;
  Quat LocalRotation() const;
  void SetLocalRotation(Quat local) const;
  Vec3 LocalScale() const;
  void SetLocalScale(Vec3 scale) const;
  Vec3 Forward() const;  ///< world +z of the object
  Vec3 Right() const;    ///< world +x
  Vec3 Up() const;       ///< world +y

  SceneObject Parent() const;  ///< empty handle at the scene root
  /// Re-parents keeping the world pose; an empty `parent` moves it to the root.
  void SetParent(SceneObject parent) const;
  std::vector<SceneObject> Children() const;

  /// First component of type T on this object, or an empty Ref.
  template <class T>
  Ref<T> GetComponent() const;
  /// Components of type T on this object and all its descendants, depth first.
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  /// Adds a component at run time (for instance a rigid body to a falling board).
  template <class T>
  Ref<T> AddComponent() const;

  /// Calls every operation named `op` on this object's components. An operation
  /// declared without a parameter is called too and the argument is dropped.
  void SendMessage(std::string_view op, const Arg& arg = {}) const;
  /// The same, on this object and then on each of its parents.
  void SendMessageUpwards(std::string_view op, const Arg& arg = {}) const;

  const std::vector<Component*>& Components() const;

 private:
  Component* AddComponentByName(std::string_view className) const;
  ObjectId id_{};
};

/// Editor-set reference to a scene object. Using it while empty or after its target
/// was destroyed throws MissingReference naming the field.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject o) : object_(o) {}  // NOLINT: plain assignment from code is intended
  ObjectRef& operator=(SceneObject o) {
    object_ = o;
    return *this;
  }
  ObjectRef(const ObjectRef&) = default;
  /// Assigning keeps the field name, so a later report still names this field.
  ObjectRef& operator=(const ObjectRef& o) {
    object_ = o.object_;
    return *this;
  }

  /// Set and not destroyed.
  explicit operator bool() const { return object_.Alive(); }
  const SceneObject* operator->() const { return &get(); }
  const SceneObject& get() const {
    if (!object_.Alive()) ThrowMissing(field_, "scene object");
    return object_;
  }
  SceneObject raw() const { return object_; }  ///< unchecked, for comparisons
  const char* field() const { return field_; }
  void set_field(const char* name) { field_ = name; }

 private:
  SceneObject object_{};
  const char* field_ = nullptr;
};

/// Scene objects found by a query, in scene order. It reads like a vector; its storage
/// comes from a pool of the runtime and goes back to it with the list, so a counter
/// that finds its tag every frame allocates nothing.
class ObjectList {
 public:
  ObjectList();
  ~ObjectList();
  ObjectList(ObjectList&& other) noexcept;
  ObjectList& operator=(ObjectList&& other) noexcept;
  ObjectList(const ObjectList& other);
  ObjectList& operator=(const ObjectList& other);

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const SceneObject& operator[](std::size_t i) const { return items_[i]; }
  std::vector<SceneObject>::const_iterator begin() const { return items_.begin(); }
  std::vector<SceneObject>::const_iterator end() const { return items_.end(); }
  /// The objects, for the runtime filling the list.
  std::vector<SceneObject>& items() { return items_; }

 private:
  std::vector<SceneObject> items_;
};

// Scene-wide queries.
/// Active objects carrying `tag`, in scene order; includes objects destroyed this frame.
ObjectList FindObjectsWithTag(std::string_view tag);
/// Destroys the object and its descendants at the end of the current frame.
void Destroy(SceneObject object);
/// Makes a copy of a template (a template of the build or an object of the scene)
/// at `position` with identity rotation and no parent. Returns the new object.
SceneObject SpawnCopy(const std::string& templateName, Vec3 position);

}  // namespace fp

// Component, Ref and the template members above.
#include "platform/component.h"
