/*
 * Takes a JSON snapshot of the engine, walking the world's objects in order, then the stored
 * settings, then the registry's counters. Component fields are written through each class's
 * registered info, so nothing here names a component type.
 */
#include "apps/state_dump.h"

#include "engine/engine.h"
#include "platform/platform.h"

namespace fp::app {

using nlohmann::json;

nlohmann::json DumpState(engine::Engine& e) {
  json objects = json::array();
  for (ObjectId id : e.world().order()) {
    const engine::ObjectData* o = e.world().Get(id);
    // An id that no longer resolves is left out, because everything below dereferences o.
    if (!o) continue;
    SceneObject so(id);
    Vec3 p = so.Position();
    Vec3 r = EulerAngles(so.Rotation());
    json comps = json::array();
    for (Component* c : o->components) {
      json cj{{"type", c->classInfo().name}};
      for (const FieldInfo& f : c->classInfo().fields) cj[f.name] = f.write(*c);
      comps.push_back(cj);
    }
    json oj{{"id", o->name},
            {"active", o->activeSelf},
            {"activeInHierarchy", o->activeInHierarchy},
            {"tag", o->tag},
            {"layer", o->layer},
            {"position", {p.x, p.y, p.z}},
            {"rotation", {r.x, r.y, r.z}},
            {"components", comps}};
    // The key is present only when the parent id resolves, so readers must allow for its absence.
    if (const engine::ObjectData* parent = e.world().Get(o->parent)) oj["parent"] = parent->name;
    objects.push_back(oj);
  }
  json settings = json::object();
  // Visiting the variant keeps each value's own JSON type; key = k is needed because C++17 lambdas
  // cannot capture structured bindings.
  for (const auto& [k, v] : e.settings().values())
    std::visit([&, key = k](auto x) { settings[key] = x; }, v);
  json counters = json::object();
  // The class prefix keeps equal counter names apart: class Door with counter opened gives
  // "Door.opened".
  for (const auto& cls : e.registry().All())
    for (const auto& c : cls->counters) counters[cls->name + "." + c.name] = c.get();
  return json{{"scene", e.activeSceneName()},
              {"frame", e.clock().frame()},
              {"time", e.clock().gameClock()},
              {"time_scale", e.clock().timeScale()},
              {"listener_volume", e.listenerVolume()},
              {"objects", objects},
              {"settings", settings},
              {"counters", counters}};
}

}  // namespace fp::app
