/*
 * Lookups test each component's dynamic type, so asking for Collider also finds a BoxCollider,
 * while adding goes by the type's registered name.
 */
#pragma once
// Template members of SceneObject; included at the end of component.h.

namespace fp {

template <class T>
Ref<T> SceneObject::GetComponent() const {
  for (Component* c : Components())
    if (auto* t = dynamic_cast<T*>(c)) return Ref<T>(t);
  return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> out;
  // Returning here skips the whole subtree, since the recursion below is never reached.
  if (!includeInactive && !ActiveInHierarchy()) return out;
  for (Component* c : Components())
    if (auto* t = dynamic_cast<T*>(c)) out.emplace_back(t);
  for (const SceneObject& child : Children()) {
    auto sub = child.GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
Ref<T> SceneObject::AddComponent() const {
  // A created component that is not a T casts to null.
  return Ref<T>(dynamic_cast<T*>(AddComponentByName(T::kTypeName)));
}

}  // namespace fp
