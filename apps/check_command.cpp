/*
 * Checks a build without a player at the controls and reports what would fail in play. CheckBuild
 * runs a SceneChecker over each scene, which reads the authored JSON through SceneIndex and tests
 * it against the needs each component class declares in the registry. Scenes without faults go on
 * to the navigation and playability checks, and two checks over the whole build come last. Two
 * kinds of trouble stay apart: a fault is collected and the check goes on, while data that cannot
 * be read throws LoadError and ends it. Check prints the result and turns it into an exit status.
 */
#include "apps/check_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "apps/check_addresses.h"
#include "apps/check_frozen.h"
#include "apps/check_layout.h"
#include "apps/check_navigation.h"
#include "apps/check_playable.h"
#include "apps/check_rules.h"
#include "apps/check_sounds.h"
#include "engine/engine.h"
#include "engine/parent_links.h"

namespace fp::app {

using engine::LoadError;
using nlohmann::json;
using namespace check;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

/// A field counts as set when it holds something: true, a non-empty name or list.
bool IsSet(const json& v) {
  if (v.is_null()) return false;
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string() || v.is_array() || v.is_object()) return !v.empty();
  // Zero counts as unset and any other number as set, so a rule that depends on a numeric field
  // applies at 0.5 as well as at 1.
  if (v.is_number()) return v.get<double>() != 0;
  return true;
}

// Expects the element type, with "list of " already stripped. "list of Animator component" would
// pass here too, and ComponentOfType would then return "list of Animator".
bool IsReferenceType(const std::string& type) {
  return type == "object" || type.ends_with(" component");
}

/// "Animator component" → "Animator"; "object" → "".
std::string ComponentOfType(const std::string& type) {
  const std::string suffix = " component";
  return type.ends_with(suffix) ? type.substr(0, type.size() - suffix.size()) : "";
}

// Owns nothing: cls points into the registry and desc into the build's JSON, so both must outlive
// the checker and the scene data must not change meanwhile.
struct SceneComponent {
  const ClassInfo* cls;
  const json* desc;
};

struct SceneNode {
  std::string id;
  std::string tag = "Untagged";
  std::string parent;  ///< id, empty at the scene root
  bool activeSelf = true;
  std::vector<SceneComponent> components;
};

/// The objects of one scene file as authored, in file order and by id. Only what the
/// checks read is looked at; a scene it cannot read is refused as `fpmission run` does.
class SceneIndex {
 public:
  SceneIndex(const engine::SceneFile& file, const Registry& registry)
      : file_(file.path.string()), registry_(registry) {
    const json& scene = file.data;
    if (!scene.contains("objects") || !scene["objects"].is_array())
      Fail("", "", "a scene needs an \"objects\" list");
    // All objects are added before any parent is looked at, so a "parent" field may name an object
    // written further down in the file.
    for (const json& desc : scene["objects"]) Add(desc, "");
    // A circle of parents is refused as `fpmission run` refuses it.
    std::vector<std::string> ids;
    std::unordered_map<std::string, std::string> parentOf;
    for (const SceneNode& n : nodes_) {
      ids.push_back(n.id);
      if (!n.parent.empty()) parentOf[n.id] = n.parent;
    }
    if (auto fault = engine::CheckParentLinks(ids, parentOf))
      Fail(fault->object, "field 'parent'", fault->message);
  }

  const std::vector<SceneNode>& nodes() const { return nodes_; }
  const std::string& file() const { return file_; }

  // The pointer leads into nodes_, which grows only while the constructor runs, so it stays valid
  // for the life of the index.
  const SceneNode* Find(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &nodes_[it->second];
  }
  // Looks the node up by id and throws when the id is not in this index, so pass nodes of this
  // scene only.
  std::size_t IndexOf(const SceneNode& node) const { return byId_.at(node.id); }

  /// Whether the object and all its parents are authored active.
  bool Live(const SceneNode& node) const {
    const SceneNode* at = &node;
    // The depth limit ends the walk even if the parents formed a circle, in which case the object
    // counts as not live.
    for (std::size_t depth = 0; at && depth <= nodes_.size(); ++depth) {
      if (!at->activeSelf) return false;
      if (at->parent.empty()) return true;
      at = Find(at->parent);
    }
    // A parent id that names no object ends the chain, and the object then counts as live.
    return at == nullptr;
  }

  [[noreturn]] void Fail(const std::string& object, const std::string& where,
                         const std::string& message) const {
    std::string at = file_;
    if (!object.empty()) at += ": object '" + object + "'";
    if (!where.empty()) at += ", " + where;
    throw LoadError{at + ": " + message};
  }

 private:
  // Adds the object and then its children, depth first, so a nesting parent has a lower index than
  // its children. That index later decides the order of the report.
  void Add(const json& desc, const std::string& parent) {
    if (!desc.is_object() || !desc.contains("id") || !desc["id"].is_string() ||
        desc["id"].get<std::string>().empty())
      Fail("", "", "an object needs a non-empty string \"id\": " + desc.dump().substr(0, 80));
    SceneNode node;
    node.id = desc["id"].get<std::string>();
    // Nested objects go through the same map, so an id has to be unique in the whole file and not
    // just among siblings.
    if (byId_.count(node.id))
      Fail(node.id, "", "duplicate id: another object of this file is called '" + node.id + "'");
    if (desc.contains("tag") && desc["tag"].is_string()) node.tag = desc["tag"].get<std::string>();
    if (desc.contains("active") && desc["active"].is_boolean())
      node.activeSelf = desc["active"].get<bool>();
    node.parent = parent;
    // Nesting wins: a "parent" field is read only on an object at the top level and is ignored on
    // one listed under "children".
    if (parent.empty() && desc.contains("parent") && desc["parent"].is_string())
      node.parent = desc["parent"].get<std::string>();
    if (desc.contains("components")) {
      if (!desc["components"].is_array()) Fail(node.id, "", "\"components\" must be a list");
      for (const json& c : desc["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          Fail(node.id, "", "each component needs a string \"type\"");
        const std::string type = c["type"].get<std::string>();
        const ClassInfo* cls = registry_.Find(type);
        if (!cls)
          Fail(node.id, "", "unknown component \"" + type + "\" (see `fpmission components`)");
        // A field the class marks as not level data is refused even when the value written equals
        // its default.
        for (const FieldInfo& f : cls->fields)
          if (!f.levelData && c.contains(f.name))
            Fail(node.id, type + ", field '" + f.name + "'",
                 "is the behaviour's private state, not level data; `--dump-state` shows it");
        // Keeps the address of the component inside the build's JSON, not a copy.
        node.components.push_back({cls, &c});
      }
    }
    // The size before the push is the index the node is about to get.
    byId_[node.id] = nodes_.size();
    // Copied because the next line moves node away. A reference into nodes_ would not do either,
    // since adding children can reallocate the vector.
    const std::string id = node.id;
    nodes_.push_back(std::move(node));
    if (desc.contains("children")) {
      if (!desc["children"].is_array()) Fail(id, "", "\"children\" must be a list of objects");
      for (const json& child : desc["children"]) Add(child, id);
    }
  }

  std::string file_;
  const Registry& registry_;
  std::vector<SceneNode> nodes_;
  std::map<std::string, std::size_t> byId_;
};

/// The authored value of a field, or the class default when the scene leaves it out.
json FieldValue(const SceneComponent& c, const std::string& field) {
  // An explicit null in the scene is returned as null and does not fall back to the class default.
  // A field the class does not know also gives null, so callers have to test the type before
  // reading.
  if (c.desc->contains(field)) return (*c.desc)[field];
  if (const FieldInfo* f = c.cls->FindField(field)) return f->defaultValue();
  return nullptr;
}

// Returns the first component in authored order that IsA accepts for the kind. CheckCall instead
// compares class names exactly, because a call names one particular class.
const SceneComponent* FindComponent(const SceneNode& node, const std::string& kind) {
  for (const SceneComponent& c : node.components)
    if (IsA(*c.cls, kind)) return &c;
  return nullptr;
}

/// A call the scene data makes: a call-list entry, an animation event or a message.
struct Call {
  std::size_t source;  ///< index of the object holding it
  std::string where;   ///< "Button.onClick", "Animator clip 'FadeOut'"
  std::string target;  ///< object id; empty when the entry names none
  std::string component;
  std::string op;
  json arg;
  bool message;  ///< sent by name: reaching nothing is silent in play
};

// Adds only tags that are written out. Scene objects are collected from SceneNode instead, where
// an object without a tag counts as "Untagged".
void CollectTags(const json& desc, std::set<std::string>& tags) {
  if (!desc.is_object()) return;
  if (desc.contains("tag") && desc["tag"].is_string()) tags.insert(desc["tag"].get<std::string>());
  if (desc.contains("children") && desc["children"].is_array())
    for (const json& child : desc["children"]) CollectTags(child, tags);
}

// Checks one scene in two passes that share reached_: the first settles which operations the
// scene's calls arrive at, the second tests each object and consults that set. Faults are stored
// with the index of their object and sorted at the end. An instance serves one Run, which moves
// the texts out of faults_.
class SceneChecker {
 public:
  SceneChecker(const engine::Build& build, const engine::SceneFile& file, const Registry& registry)
      : build_(build), scene_(file, registry) {
    for (const auto& cls : registry.All())
      if (!cls->needs.propTag.empty()) props_.push_back(cls.get());
    for (const SceneNode& n : scene_.nodes()) tags_.insert(n.tag);
    // Template tags count as present, so a mission whose targets exist only in templates raises no
    // fault in CheckCounter.
    for (const auto& [name, desc] : build.templates) CollectTags(desc, tags_);
  }

  std::vector<CheckFault> Run() {
    for (const SceneNode& node : scene_.nodes())
      for (const SceneComponent& c : node.components) GatherCalls(node, c);
    // Has to finish for every call before the loop below, because CheckRequiredReferences and
    // CheckSceneFields ask reached_ whether an operation is called. Mixed into one loop, a call
    // from a later object would be missed.
    for (const Call& call : calls_) CheckCall(call);
    for (const SceneNode& node : scene_.nodes()) {
      CheckProp(node);
      for (const SceneComponent& c : node.components) {
        CheckReferenceValues(node, c);
        CheckRequiredReferences(node, c);
        CheckComponents(node, c);
        CheckSceneFields(node, c);
        CheckExit(node, c);
        CheckCounter(node, c);
        CheckPlayer(node, c);
      }
    }
    // Call faults of all objects were recorded before any others. Sorting by index brings each
    // object's faults together, and the stable sort keeps their order: (2, call), (0, prop), (2,
    // reference) becomes (0, prop), (2, call), (2, reference).
    std::stable_sort(faults_.begin(), faults_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CheckFault> out;
    for (auto& [index, text] : faults_)
      out.push_back({scene_.file(), scene_.nodes()[index].id, std::move(text)});
    return out;
  }

 private:
  void Report(const SceneNode& node, std::string text) {
    faults_.emplace_back(scene_.IndexOf(node), std::move(text));
  }

  /// The object id a reference field holds; empty when it holds none.
  std::string RefId(const SceneNode& node, const SceneComponent& c, const std::string& field,
                    const json& value) const {
    if (value.is_null()) return "";
    if (!value.is_string())
      scene_.Fail(node.id, c.cls->name + ", field '" + field + "'", "expected an object id");
    return value.get<std::string>();
  }

  bool Reached(const SceneNode& node, const ClassInfo& cls, const std::string& op) const {
    return reached_.count({node.id, cls.name, op}) > 0;
  }
  bool ReachedAny(const SceneNode& node, const ClassInfo& cls,
                  const std::vector<std::string>& ops) const {
    return std::any_of(ops.begin(), ops.end(),
                       [&](const std::string& op) { return Reached(node, cls, op); });
  }

  // ---- calls ----

  void GatherCalls(const SceneNode& node, const SceneComponent& c) {
    const std::size_t source = scene_.IndexOf(node);
    for (const FieldInfo& f : c.cls->fields) {
      const std::string where = c.cls->name + "." + f.name;
      if (f.type == "call list") {
        const json list = FieldValue(c, f.name);
        if (!list.is_array())
          scene_.Fail(node.id, c.cls->name + ", field '" + f.name + "'",
                      "expected a list of calls");
        for (const json& e : list) {
          if (!e.is_object() || !e.contains("op") || !e["op"].is_string())
            scene_.Fail(node.id, c.cls->name + ", field '" + f.name + "'",
                        "each call needs \"target\" and \"op\": " + e.dump());
          // A missing target becomes null and then an empty id, which CheckCall reports as a call
          // with no target.
          const json target = e.value("target", json());
          calls_.push_back({source, where, RefId(node, c, f.name, target), e.value("component", ""),
                            e["op"].get<std::string>(), e.value("arg", json()), false});
        }
      } else if (f.type == "list of animation clip") {
        const json clips = FieldValue(c, f.name);
        // Clips and events of an unexpected shape are passed over here, unlike a malformed call
        // list, which throws.
        if (!clips.is_array()) continue;
        for (const json& clip : clips) {
          if (!clip.is_object() || !clip.contains("events") || !clip["events"].is_array()) continue;
          const std::string clipWhere =
              fmt::format("{} clip '{}'", c.cls->name, clip.value("name", ""));
          for (const json& ev : clip["events"]) {
            if (!ev.is_object() || !ev.contains("op") || !ev["op"].is_string()) continue;
            std::string target = RefId(node, c, f.name, ev.value("target", json()));
            if (target.empty()) target = node.id;  // events go to the animator's own object
            calls_.push_back({source, clipWhere, target, "", ev["op"].get<std::string>(),
                              ev.value("arg", json()), true});
          }
        }
      }
    }
    // The class names the two fields, one holding the operation and one the receiver. An unset
    // receiver is skipped as well, since no object has an empty id.
    for (const LevelNeeds::Message& rule : c.cls->needs.messages) {
      const json op = FieldValue(c, rule.opField);
      const std::string target = RefId(node, c, rule.targetField, FieldValue(c, rule.targetField));
      // A dangling receiver is reported with the other references.
      if (op.is_string() && !op.get<std::string>().empty() && scene_.Find(target))
        calls_.push_back({source, c.cls->name + "." + rule.opField, target, "",
                          op.get<std::string>(), json(), true});
    }
  }

  // Finds the components that receive the call, reports at most one fault about reaching them, and
  // enters each one that does receive it in reached_. Without a component name, every component of
  // the target that has the operation receives the call.
  void CheckCall(const Call& call) {
    const SceneNode& source = scene_.nodes()[call.source];
    // A call list that names nothing makes the loader refuse the scene; a message
    // or animation event that reaches nothing is silently lost in play.
    const char* lost = call.message ? "it reaches nothing" : "the scene won't load";
    const std::string named =
        call.component.empty() ? "'" + call.op + "'" : call.component + "." + call.op;
    if (call.target.empty()) {
      Report(source, fmt::format("{} calls {} with no target; {}", call.where, named, lost));
      return;
    }
    const SceneNode* target = scene_.Find(call.target);
    if (!target) {
      Report(source, fmt::format("{} calls {} on '{}', which is no object of this scene; the "
                                 "scene won't load",
                                 call.where, named, call.target));
      return;
    }
    // True from the start when the call names no component, so the "has no" fault below can only
    // arise for a call that asks for one.
    bool hasComponent = call.component.empty();
    const ClassInfo* privateOwner = nullptr;
    std::vector<const ClassInfo*> receivers;
    for (const SceneComponent& c : target->components) {
      if (!call.component.empty() && c.cls->name != call.component) continue;
      hasComponent = true;
      // Messages and animation events reach private operations too; call lists do not.
      if (call.message ? c.cls->FindMessageOp(call.op) : c.cls->FindOp(call.op))
        receivers.push_back(c.cls);
      else if (c.cls->FindMessageOp(call.op))
        privateOwner = c.cls;
    }
    // Tested first so that a private operation is named as the cause rather than reported as
    // missing. One public receiver on the same object is enough to make the call good.
    if (receivers.empty() && privateOwner) {
      Report(source, fmt::format("{} calls {}.{} on '{}', which is private: only messages and "
                                 "animation events reach it; the scene won't load",
                                 call.where, privateOwner->name, call.op, call.target));
    } else if (!hasComponent) {
      Report(source, fmt::format("{} calls {} on '{}', which has no {}; {}", call.where, named,
                                 call.target, call.component, lost));
    } else if (receivers.empty() && !call.component.empty()) {
      Report(source, fmt::format("{} calls {} on '{}', but {} has no such operation; {}",
                                 call.where, named, call.target, call.component, lost));
    } else if (receivers.empty()) {
      Report(source, fmt::format("{} calls {} on '{}', where no component has that operation; {}",
                                 call.where, named, call.target, lost));
    }
    // Calls that arrive nowhere leave no trace in reached_, so checks that depend on an operation
    // being used ignore them.
    for (const ClassInfo* cls : receivers) {
      reached_.insert({target->id, cls->name, call.op});
      if (Contains(cls->needs.sceneArgumentOps, call.op)) CheckSceneArg(source, call, *cls);
    }
  }

  void CheckSceneArg(const SceneNode& source, const Call& call, const ClassInfo& cls) {
    // An argument that is absent or not a string is treated as an empty scene name.
    const std::string arg = call.arg.is_string() ? call.arg.get<std::string>() : "";
    if (arg.empty())
      Report(source, fmt::format("{} calls {}.{} on '{}' without a scene name; the load fails and "
                                 "the scene stays",
                                 call.where, cls.name, call.op, call.target));
    else if (build_.IndexOf(arg) < 0)
      Report(source, fmt::format("{} passes '{}' to {}.{}, which is not a scene of the build; the "
                                 "load fails and the scene stays",
                                 call.where, arg, cls.name, call.op));
  }

  // ---- references ----

  /// Every reference must name an object of the scene carrying what the field holds:
  /// the loader refuses the scene otherwise.
  void CheckReferenceValues(const SceneNode& node, const SceneComponent& c) {
    // Looks only at fields the scene writes out. Class defaults are not tested here, and empty ids
    // are left to CheckRequiredReferences.
    for (const FieldInfo& f : c.cls->fields) {
      const bool list = f.type.starts_with("list of ");
      // "list of " is 8 characters long, so "list of Animator component" leaves "Animator
      // component", from which ComponentOfType takes "Animator". A plain "object" yields no
      // component name, and then any existing object will do.
      const std::string type = list ? f.type.substr(8) : f.type;
      if (!IsReferenceType(type) || !c.desc->contains(f.name)) continue;
      const json value = (*c.desc)[f.name];
      if (list && !value.is_array())
        scene_.Fail(node.id, c.cls->name + ", field '" + f.name + "'", "expected a list");
      // A single reference is wrapped in a list of one so that the loop serves both forms; only
      // the label differs, as in "[2]" for the third entry of a list.
      const json values = list ? value : json::array({value});
      for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string id = RefId(node, c, f.name, values[i]);
        if (id.empty()) continue;
        const std::string label =
            list ? fmt::format("{}.{}[{}]", c.cls->name, f.name, i) : c.cls->name + "." + f.name;
        const SceneNode* target = scene_.Find(id);
        const std::string component = ComponentOfType(type);
        if (!target)
          Report(node, fmt::format("{} names '{}', which is no object of this scene; the scene "
                                   "won't load",
                                   label, id));
        else if (!component.empty() && !FindComponent(*target, component))
          Report(node, fmt::format("{} names '{}', which has no {}; the scene won't load", label,
                                   id, component));
      }
    }
  }

  void CheckRequiredReferences(const SceneNode& node, const SceneComponent& c) {
    for (const LevelNeeds::References& rule : c.cls->needs.references) {
      // A rule with a usedBy list applies only when some call of the scene reaches one of those
      // operations on this object. A rule without one applies at all times.
      if (!rule.usedBy.empty() && !ReachedAny(node, *c.cls, rule.usedBy)) continue;
      for (const std::string& field : rule.fields) {
        const json value = FieldValue(c, field);
        // Each entry of a list is judged by itself: in ["A", null] only index 1 is reported. A
        // list with no entries raises no fault.
        if (value.is_array()) {
          for (std::size_t i = 0; i < value.size(); ++i)
            if (RefId(node, c, field, value[i]).empty())
              Report(node, fmt::format("{}.{}[{}] is empty; {}", c.cls->name, field, i,
                                       rule.consequence));
        } else if (RefId(node, c, field, value).empty()) {
          Report(node, fmt::format("{}.{} is empty; {}", c.cls->name, field, rule.consequence));
        }
      }
    }
  }

  void CheckComponents(const SceneNode& node, const SceneComponent& c) {
    for (const LevelNeeds::Component& rule : c.cls->needs.components) {
      // A rule with a condition is dropped while the field it names is unset, by the meaning IsSet
      // gives to that.
      if (!rule.when.empty() && !IsSet(FieldValue(c, rule.when))) continue;
      // An empty "on" asks for the component on the same object; otherwise "on" is a reference
      // field, and the object it names must carry the component.
      if (rule.on.empty()) {
        if (!FindComponent(node, rule.component))
          Report(node, fmt::format("{} finds no {} on its object; {}", c.cls->name, rule.component,
                                   rule.consequence));
        continue;
      }
      // An empty or dangling field is reported by the reference checks.
      const std::string id = RefId(node, c, rule.on, FieldValue(c, rule.on));
      const SceneNode* holder = id.empty() ? nullptr : scene_.Find(id);
      if (holder && !FindComponent(*holder, rule.component))
        Report(node, fmt::format("{}.{} '{}' has no {}; {}", c.cls->name, rule.on, id,
                                 rule.component, rule.consequence));
    }
  }

  // ---- scene names, exits, missions, props, the player ----

  void CheckSceneFields(const SceneNode& node, const SceneComponent& c) {
    // A name outside the build is a fault whether or not anything triggers the load. An empty name
    // is a fault only when a call reaches the loading operation, since otherwise the field goes
    // unused.
    for (const LevelNeeds::SceneName& rule : c.cls->needs.sceneNames) {
      const json value = FieldValue(c, rule.field);
      const std::string name = value.is_string() ? value.get<std::string>() : "";
      if (!name.empty() && build_.IndexOf(name) < 0)
        Report(node, fmt::format("{}.{} is '{}', which is not a scene of the build; {} fails to "
                                 "load it and the scene stays",
                                 c.cls->name, rule.field, name, rule.loadingOp));
      else if (name.empty() && Reached(node, *c.cls, rule.loadingOp))
        Report(node, fmt::format("{}.{} is empty, yet the scene calls {}; it loads nothing and the "
                                 "scene stays",
                                 c.cls->name, rule.field, rule.loadingOp));
    }
  }

  // Follows the chain that ends a level: from the exit's animator field to an object with an
  // Animator, to a clip started by the fade trigger, to an event that calls back on this exit. One
  // complete chain is enough, and the first one found returns without a report.
  void CheckExit(const SceneNode& node, const SceneComponent& c) {
    if (!c.cls->needs.levelExit) return;
    const std::string id = RefId(node, c, kExitAnimatorField, FieldValue(c, kExitAnimatorField));
    const SceneNode* holder = id.empty() ? nullptr : scene_.Find(id);
    const SceneComponent* animator = holder ? FindComponent(*holder, "Animator") : nullptr;
    if (!animator) return;  // empty, dangling or mistyped: reported by the reference checks
    bool fades = false;
    const json clips = FieldValue(*animator, "clips");
    for (const json& clip : clips.is_array() ? clips : json::array()) {
      if (!clip.is_object() || clip.value("trigger", "") != kFadeTrigger) continue;
      fades = true;
      for (const json& ev : clip.value("events", json::array())) {
        if (!ev.is_object() || ev.value("op", "") != kFadeEndOp) continue;
        const json target = ev.value("target", json());
        // An event without a target goes to the animator's own object, as in GatherCalls. With the
        // Animator on 'Fader' and the exit on 'Door', such an event misses the exit, while one
        // with the target 'Door' reaches it.
        if ((target.is_string() ? target.get<std::string>() : id) == node.id) return;
      }
    }
    // The flag separates two causes: no clip answers the trigger, or such a clip exists but none
    // of its events comes back to this exit.
    if (!fades)
      Report(node, fmt::format("{}.{} '{}' has no clip started by the \"{}\" trigger; the exit "
                               "never fades out, so the next level never loads",
                               c.cls->name, kExitAnimatorField, id, kFadeTrigger));
    else
      Report(node, fmt::format("the \"{}\" clip of '{}' has no event calling {} on this exit; the "
                               "fade ends but the next level never loads",
                               kFadeTrigger, id, kFadeEndOp));
  }

  void CheckCounter(const SceneNode& node, const SceneComponent& c) {
    const std::string& tag = c.cls->needs.missionTag;
    // Only the presence of the tag counts, not how many objects carry it or whether they start
    // active.
    if (!tag.empty() && !tags_.count(tag))
      Report(node, fmt::format("{} counts \"{}\", but no object of this scene carries that tag; "
                               "the mission completes in the first frame",
                               c.cls->name, tag));
  }

  // Works from the tag towards the component. An object that has the component but not the tag is
  // not reported.
  void CheckProp(const SceneNode& node) {
    for (const ClassInfo* prop : props_)
      if (node.tag == prop->needs.propTag && !FindComponent(node, prop->name))
        Report(node, fmt::format("tagged \"{}\" but has no {}; pressing Use on it fails (the "
                                 "interaction calls {}.{})",
                                 prop->needs.propTag, prop->name, prop->name, prop->needs.propOp));
  }

  /// Why the behaviours that look for the player through the main camera find none;
  /// empty when they find one.
  std::string WhyNoPlayer() const {
    for (const SceneNode& node : scene_.nodes()) {
      const SceneComponent* camera = FindComponent(node, "Camera");
      if (!camera || !IsSet(FieldValue(*camera, "main")) || !scene_.Live(node)) continue;
      const SceneComponent* link = FindComponent(node, "PlayerCamera");
      if (!link) return fmt::format("the main camera '{}' has no PlayerCamera", node.id);
      const json player = FieldValue(*link, "player");
      const SceneNode* body = player.is_string() ? scene_.Find(player.get<std::string>()) : nullptr;
      if (!body || !FindComponent(*body, "Player"))
        return fmt::format("the PlayerCamera on '{}' names no object with a Player", node.id);
      return "";
    }
    return "no active object carries a main Camera";
  }

  void CheckPlayer(const SceneNode& node, const SceneComponent& c) {
    const LevelNeeds& needs = c.cls->needs;
    if (needs.findsPlayer.empty()) return;
    if (!needs.findsPlayerWhen.empty() && !IsSet(FieldValue(c, needs.findsPlayerWhen))) return;
    // Worked out once per scene and kept. No value means not asked yet, while an empty string
    // means a player was found, so the two must not be merged.
    if (!whyNoPlayer_) whyNoPlayer_ = WhyNoPlayer();
    if (!whyNoPlayer_->empty())
      Report(node, fmt::format("{} finds no player: {}; {}", c.cls->name, *whyNoPlayer_,
                               needs.findsPlayer));
  }

  const engine::Build& build_;
  SceneIndex scene_;
  std::set<std::string> tags_;  ///< every tag an object of the scene or a template carries
  std::vector<Call> calls_;
  // Filled by CheckCall with the exact class name of the receiver, so a lookup has to use the
  // component's own class and not a base of it.
  std::set<std::tuple<std::string, std::string, std::string>> reached_;  ///< object, class, op
  std::optional<std::string> whyNoPlayer_;
  std::vector<const ClassInfo*> props_;  ///< classes the crosshair reaches through a tag
  std::vector<std::pair<std::size_t, std::string>> faults_;  ///< object index, text
};

}  // namespace

// Gathers faults scene by scene in build order, then those of the whole build. A LoadError from
// any scene passes straight through, and the faults gathered up to then are lost with it.
std::vector<CheckFault> CheckBuild(const std::shared_ptr<const engine::Build>& shared,
                                   const Registry& registry) {
  const engine::Build& build = *shared;
  std::vector<CheckFault> faults;
  for (std::size_t i = 0; i < build.scenes.size(); ++i) {
    std::vector<CheckFault> found = SceneChecker(build, build.scenes[i], registry).Run();
    // Joined to the scene's own faults before the test below, so a fault from TrackFaults alone
    // also holds back the navigation and playability checks.
    const std::vector<CheckFault> tracks = TrackFaults(build.scenes[i]);
    found.insert(found.end(), tracks.begin(), tracks.end());
    faults.insert(faults.end(), found.begin(), found.end());
    // Only a scene whose data is sound is played far enough to build its mesh.
    if (!found.empty()) continue;
    found = CheckNavigation(shared, static_cast<int>(i), registry);
    for (CheckFault& f : PlayableFaults(shared, static_cast<int>(i), registry))
      found.push_back(std::move(f));
    faults.insert(faults.end(), found.begin(), found.end());
  }
  // These two run even when scenes had faults, so their results come after all the scene faults
  // and not beside the scene they concern.
  for (const std::vector<CheckFault>& more : {FrozenWaysOut(build, registry), AddressFaults(build)})
    faults.insert(faults.end(), more.begin(), more.end());
  return faults;
}

// Returns 0 without faults, 1 with faults and 2 when the build cannot be read. Faults go to out
// one per line with their summary on err, while the summary of a build without faults goes to out.
int Check(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<CheckFault> faults;
  // Declared outside the try block because the warnings and both summaries still read the build
  // after it.
  std::shared_ptr<const engine::Build> build;
  try {
    build = std::make_shared<const engine::Build>(engine::ReadBuild(options.build));
    // Templates are refused as `fpmission run` refuses them before its first frame.
    engine::CheckTemplates(build);
    faults = CheckBuild(build, GlobalRegistry());
  } catch (const LoadError& e) {
    err << "fpmission: " << e.message << "\n";
    return 2;
  }
  // Warnings name what still works but looks unfinished. They go with the summary to
  // the error output, so the fault list stays one line per fault, and leave the status.
  std::vector<CheckFault> warnings = LayoutWarnings(*build);
  for (CheckFault& w : SoundWarnings(*build, GlobalRegistry())) warnings.push_back(std::move(w));
  for (const CheckFault& w : warnings) err << "warning: " << w.Line() << "\n";
  if (faults.empty()) {
    out << fmt::format("fpmission check: {}: {} scenes, clean{}\n", options.build,
                       build->scenes.size(),
                       warnings.empty()       ? ""
                       : warnings.size() == 1 ? " (1 warning)"
                                              : fmt::format(" ({} warnings)", warnings.size()));
    return 0;
  }
  // A set, so that a file with several faults counts once: three faults spread over two files of a
  // build with five scenes read "3 faults in 2 of 5 scenes".
  std::set<std::string> files;
  for (const CheckFault& f : faults) {
    out << f.Line() << "\n";
    files.insert(f.file);
  }
  err << fmt::format("fpmission check: {} faults in {} of {} scenes\n", faults.size(), files.size(),
                     build->scenes.size());
  return 1;
}

}  // namespace fp::app
