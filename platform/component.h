#pragma once
// Components: the parts a scene object is made of. Behaviours are components with
// hooks; the built-in ones (labels, colliders, animators, ...) come from the runtime.
#include <string>

#include "platform/hooks.h"
#include "platform/object.h"

namespace fp {

struct ClassInfo;
template <class T>
class Describer;  // describe.h: every component class registers through one
namespace detail {
struct ComponentAccess;
}

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// The scene object this component is attached to.
  SceneObject object() const { return SceneObject(owner_); }
  /// The registered class of this component.
  const ClassInfo& classInfo() const { return *class_; }

  // The hooks (behaviour.h says how they are written). Built-in components have
  // them too: animators advance after the frame.
#define FP_DECLARE_HOOK(name, params, args) \
  virtual void On##name params { detail::Unused args; }
  FP_HOOKS(FP_DECLARE_HOOK)
#undef FP_DECLARE_HOOK

  // Shorthands for the own object's transform.
  Vec3 position() const { return object().Position(); }
  template <class T>
  Ref<T> GetComponent() const {
    return object().GetComponent<T>();
  }

 private:
  friend struct detail::ComponentAccess;
  ObjectId owner_{};
  const ClassInfo* class_ = nullptr;
};

/// Checked reference to a component: editor-set (the id of the object carrying it)
/// or looked up in code. Using it while empty, or after its object was destroyed,
/// throws MissingReference naming the field.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component) : ptr_(component) {  // NOLINT: from a lookup
    if (ptr_) owner_ = static_cast<const Component*>(ptr_)->object().Id();
  }
  Ref(const Ref&) = default;
  /// Assigning keeps the field name of the destination.
  Ref& operator=(const Ref& o) {
    ptr_ = o.ptr_;
    owner_ = o.owner_;
    return *this;
  }
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.raw()) {  // NOLINT: upcast
    if (ptr_) owner_ = static_cast<const Component*>(ptr_)->object().Id();
  }

  explicit operator bool() const { return ptr_ && SceneObject(owner_).Alive(); }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!*this) ThrowMissing(field_, T::kTypeName);
    return *ptr_;
  }
  T* raw() const { return ptr_; }  ///< unchecked
  SceneObject owner() const { return SceneObject(owner_); }
  const char* field() const { return field_; }
  void set_field(const char* name) { field_ = name; }

 private:
  T* ptr_ = nullptr;
  ObjectId owner_{};
  const char* field_ = nullptr;
};

}  // namespace fp

#include "platform/object_impl.h"
