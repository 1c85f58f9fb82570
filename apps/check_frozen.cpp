#include "apps/check_frozen.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "apps/check_rules.h"

namespace fp::app {

using nlohmann::json;

namespace {

/// The screens that freeze the game every frame while they are up.
const std::vector<std::string> kFreezingScreens = {"LevelEndNextMM", "LevelEndNextMM1",
                                                   "LevelEndNextMM2", "MissionFailedNew"};
/// What wakes a scene again: their wake sets the time scale and listener volume to 1.
const std::vector<std::string> kWakers = {"MainMenuVantor", "PauseMenu"};

struct FixedLoad {
  std::string cls, op, scene;
};
/// Operations that load a scene named in code. The end screens' `mainMenu` of track 1
/// and the mission-failed screen's wake time and sound first, so they are left out.
const std::vector<FixedLoad>& FixedLoads() {
  static const std::vector<FixedLoad> loads = {
      {"LevelEndNextMM", "ButtonMenu", "MenuLevel"},
      {"LevelEndNextMM1", "mainMenu", "level0"},
      {"LevelEndNextMM1", "ButtonMenu1", "level0"},
      {"LevelEndNextMM2", "mainMenu", "level0"},
      {"LevelEndNextMM2", "ButtonMenu2", "level0"},
      {"SlideButton", "ButtonMenu", "MenuLevel"},
      {"ButtonSettings", "ButtonMenu", "level0"},
      {"ButtonSettings1", "ButtonMenu1", "level0"},
      {"ButtonSettings2", "ButtonMenu2", "level0"},
      {"EndUnlockLevel", "ButtonMenu", "MenuLevel"},
      {"EnterUnlockLevel", "ButtonMenu", "MenuLevel"},
      {"EndAutoUnlockLevel", "ButtonMenu", "MenuLevel"},
  };
  return loads;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

/// One scene's objects by id, with whether each is authored live (it and its parents).
struct SceneObjects {
  struct Object {
    const json* desc;
    bool live;
  };
  std::map<std::string, Object> byId;
  std::vector<std::string> order;

  explicit SceneObjects(const json& scene) {
    if (scene.is_object() && scene.contains("objects")) Add(scene["objects"], true);
  }
  void Add(const json& objects, bool parentLive) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
      if (!o.is_object() || !o.contains("id") || !o["id"].is_string()) continue;
      const bool live = parentLive && o.value("active", true);
      byId[o["id"].get<std::string>()] = {&o, live};
      order.push_back(o["id"].get<std::string>());
      if (o.contains("children")) Add(o["children"], live);
    }
  }
  static std::vector<const json*> Components(const json& o) {
    std::vector<const json*> out;
    if (o.contains("components") && o["components"].is_array())
      for (const json& c : o["components"])
        if (c.is_object()) out.push_back(&c);
    return out;
  }
  bool Holds(const std::vector<std::string>& classes, bool liveOnly) const {
    for (const auto& [id, o] : byId)
      for (const json* c : Components(*o.desc))
        if (Has(classes, c->value("type", "")) && (o.live || !liveOnly)) return true;
    return false;
  }
};

/// A scene load that an interface element of a scene asks for.
struct Way {
  std::string button;  ///< object holding the call list
  std::string call;    ///< "ButtonSettings.ButtonNextLevel"
  std::string scene;   ///< scene loaded
};

std::string FieldOf(const json& component, const std::string& field, const Registry& registry) {
  if (component.contains(field) && component[field].is_string())
    return component[field].get<std::string>();
  const ClassInfo* cls = registry.Find(component.value("type", ""));
  const FieldInfo* f = cls ? cls->FindField(field) : nullptr;
  return f && f->defaultValue().is_string() ? f->defaultValue().get<std::string>() : "";
}

/// The scenes one call-list entry loads, through the component classes of its target.
void LoadsOf(const SceneObjects& scene, const json& entry, const Registry& registry,
             const std::string& button, std::vector<Way>& out) {
  const std::string op = entry.value("op", "");
  const std::string only = entry.value("component", "");
  const json target = entry.value("target", json());
  if (!target.is_string() || !scene.byId.count(target.get<std::string>())) return;
  for (const json* c : SceneObjects::Components(*scene.byId.at(target.get<std::string>()).desc)) {
    const std::string cls = c->value("type", "");
    if (!only.empty() && cls != only) continue;
    const std::string call = cls + "." + op;
    if (const ClassInfo* info = registry.Find(cls)) {
      if (Has(info->needs.sceneArgumentOps, op) && entry.contains("arg") &&
          entry["arg"].is_string())
        out.push_back({button, call, entry["arg"].get<std::string>()});
      for (const LevelNeeds::SceneName& r : info->needs.sceneNames)
        if (r.loadingOp == op)
          if (std::string name = FieldOf(*c, r.field, registry); !name.empty())
            out.push_back({button, call, name});
    }
    for (const FixedLoad& f : FixedLoads())
      if (f.cls == cls && f.op == op) out.push_back({button, call, f.scene});
  }
}

/// Loads asked for by the buttons and sliders of a scene: what the player can still
/// press while the time scale is 0.
std::vector<Way> WaysOut(const SceneObjects& scene, const Registry& registry) {
  std::vector<Way> ways;
  for (const std::string& id : scene.order)
    for (const json* c : SceneObjects::Components(*scene.byId.at(id).desc)) {
      const std::string type = c->value("type", "");
      const char* listField = type == "Button"   ? "onClick"
                              : type == "Slider" ? "onValueChanged"
                                                 : nullptr;
      if (!listField || !c->contains(listField) || !(*c)[listField].is_array()) continue;
      for (const json& entry : (*c)[listField])
        if (entry.is_object()) LoadsOf(scene, entry, registry, id, ways);
    }
  return ways;
}

}  // namespace

std::vector<CheckFault> FrozenWaysOut(const engine::Build& build, const Registry& registry) {
  std::vector<SceneObjects> scenes;
  for (const engine::SceneFile& f : build.scenes) scenes.emplace_back(f.data);

  // Walk from every scene with a freezing screen, through scenes that stay frozen.
  std::map<int, std::string> frozenBy;  ///< scene index -> the frozen screen's scene
  std::deque<int> todo;
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].Holds(kFreezingScreens, false)) {
      frozenBy[static_cast<int>(i)] = build.scenes[i].name;
      todo.push_back(static_cast<int>(i));
    }
  std::vector<CheckFault> faults;
  std::set<int> told;  // one fault per scene that stays frozen, at the first way to it
  while (!todo.empty()) {
    const int from = todo.front();
    todo.pop_front();
    for (const Way& way : WaysOut(scenes[from], registry)) {
      const int to = build.IndexOf(way.scene);
      if (to < 0 || scenes[to].Holds(kWakers, true)) continue;  // unknown names: other checks
      if (told.insert(to).second) {
        const std::string frozen = frozenBy[from] == build.scenes[from].name
                                       ? "by this scene's end screen"
                                       : "since the end screen of '" + frozenBy[from] + "'";
        faults.push_back(
            {build.scenes[from].path.string(), way.button,
             fmt::format("{} loads '{}' with the game frozen {}, and '{}' holds no live "
                         "MainMenuVantor or PauseMenu to wake time and sound again: it stays "
                         "frozen and silent",
                         way.call, way.scene, frozen, way.scene)});
      }
      if (!frozenBy.count(to)) {
        frozenBy[to] = frozenBy[from];
        todo.push_back(to);
      }
    }
  }
  return faults;
}

}  // namespace fp::app
