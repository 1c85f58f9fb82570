#include "engine/template_placement.h"

#include <fmt/format.h>

#include <set>

#include "engine/build.h"

namespace fp::engine {

using nlohmann::json;

namespace {

/// What a placement may say about its copy besides the template's name and overrides.
const char* const kPlacedKeys[] = {"id",       "tag",      "layer", "active", "parent",
                                   "position", "rotation", "scale", "comment"};
/// Keeps the template's own ids below the copy's root: for the screens a level holds
/// once (the pause and restart panels), whose buttons input scripts and traces name.
constexpr const char* kKeepChildIds = "keepChildIds";

class Unfolder {
 public:
  Unfolder(const std::map<std::string, json>& templates, std::string file)
      : templates_(templates), file_(std::move(file)) {}

  void List(json& objects, int depth) {
    if (!objects.is_array()) return;  // the loader names a malformed list itself
    for (json& desc : objects) {
      if (desc.is_object() && desc.contains("template")) desc = Place(desc, depth);
      if (desc.is_object() && desc.contains("children")) List(desc["children"], depth);
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& object, const std::string& message) const {
    throw LoadError{fmt::format("{}: object '{}': {}", file_, object, message)};
  }

  json Place(const json& placement, int depth) {
    if (!placement.contains("id") || !placement["id"].is_string() ||
        placement["id"].get<std::string>().empty())
      throw LoadError{file_ + ": a template placement needs a non-empty string \"id\": " +
                      placement.dump().substr(0, 80)};
    const std::string id = placement["id"].get<std::string>();
    if (!placement["template"].is_string()) Fail(id, "\"template\" must be a template's name");
    const std::string name = placement["template"].get<std::string>();
    auto found = templates_.find(name);
    if (found == templates_.end()) Fail(id, "no build template named '" + name + "'");
    if (depth >= kMaxPlacementDepth)
      Fail(id, fmt::format("templates placing templates nest deeper than {} (does '{}' place "
                           "itself?)",
                           kMaxPlacementDepth, name));
    for (auto it = placement.begin(); it != placement.end(); ++it)
      if (it.key() != "template" && it.key() != "overrides" && it.key() != kKeepChildIds &&
          std::find(std::begin(kPlacedKeys), std::end(kPlacedKeys), it.key()) ==
              std::end(kPlacedKeys))
        Fail(id, "unknown key \"" + it.key() + "\" in a template placement");

    json copy = found->second;
    // The template's own placements unfold first, so their objects are renamed with it.
    Unfolder inner(templates_, file_ + " (template '" + name + "')");
    if (copy.contains("children")) inner.List(copy["children"], depth + 1);
    if (copy.contains("template")) copy = inner.Place(copy, depth + 1);

    bool keep = false;
    if (placement.contains(kKeepChildIds)) {
      if (!placement[kKeepChildIds].is_boolean())
        Fail(id, std::string("\"") + kKeepChildIds + "\" must be true or false");
      keep = placement[kKeepChildIds].get<bool>();
    }
    std::map<std::string, std::string> renamed;
    Collect(copy, id, true, keep, renamed);
    Rename(copy, renamed);
    copy.erase("parent");  // the copy hangs where the placement says, not the template
    for (const char* key : kPlacedKeys)
      if (placement.contains(key)) copy[key] = placement[key];
    if (placement.contains("overrides")) Override(copy, placement["overrides"], id, renamed);
    return copy;
  }

  /// The copy's root takes the placement's id; every object below it is "id/childId",
  /// or keeps its own id when the placement asks so.
  static void Collect(const json& desc, const std::string& id, bool root, bool keep,
                      std::map<std::string, std::string>& renamed) {
    if (!desc.is_object() || !desc.contains("id") || !desc["id"].is_string()) return;
    const std::string own = desc["id"].get<std::string>();
    renamed[own] = root ? id : keep ? own : id + "/" + own;
    if (desc.contains("children") && desc["children"].is_array())
      for (const json& child : desc["children"]) Collect(child, id, false, keep, renamed);
  }

  /// Ids, parents and every component value naming one of the template's own objects
  /// (a call-list target, a door's leaf) follow the copy, so each copy works alone.
  static void Rename(json& desc, const std::map<std::string, std::string>& renamed) {
    if (!desc.is_object()) return;
    auto swap = [&](json& v) {
      if (!v.is_string()) return;
      if (auto it = renamed.find(v.get<std::string>()); it != renamed.end()) v = it->second;
    };
    if (desc.contains("id")) swap(desc["id"]);
    if (desc.contains("parent")) swap(desc["parent"]);
    if (desc.contains("components") && desc["components"].is_array())
      for (json& c : desc["components"]) RenameValues(c, renamed, true);
    if (desc.contains("children") && desc["children"].is_array())
      for (json& child : desc["children"]) Rename(child, renamed);
  }

  static void RenameValues(json& v, const std::map<std::string, std::string>& renamed, bool top) {
    if (v.is_string()) {
      if (auto it = renamed.find(v.get<std::string>()); it != renamed.end()) v = it->second;
    } else if (v.is_array()) {
      for (json& e : v) RenameValues(e, renamed, false);
    } else if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it)
        if (!(top && (it.key() == "type" || it.key() == "comment")) && it.key() != "component" &&
            it.key() != "op")
          RenameValues(it.value(), renamed, false);
    }
  }

  /// "overrides": {"Type": {field: value}} sets fields of the copy's root component of
  /// that type; "childId/Type" sets them on the template's child `childId`.
  void Override(json& copy, const json& overrides, const std::string& id,
                const std::map<std::string, std::string>& renamed) {
    if (!overrides.is_object())
      Fail(id, "\"overrides\" must be an object: {\"Component\": {\"field\": value}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      const std::size_t slash = key.rfind('/');
      const std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
      std::string target = id;
      if (slash != std::string::npos) {
        auto r = renamed.find(key.substr(0, slash));
        if (r == renamed.end())
          Fail(id, "overrides '" + key + "': the template has no object '" + key.substr(0, slash) +
                       "'");
        target = r->second;
      }
      if (!it.value().is_object())
        Fail(id, "overrides '" + key + "' must be an object of field values");
      json* component = FindComponent(copy, target, type);
      if (!component)
        Fail(id, "overrides '" + key + "': object '" + target + "' has no " + type + " component");
      for (auto f = it.value().begin(); f != it.value().end(); ++f) {
        if (f.key() == "type") Fail(id, "overrides '" + key + "' cannot change a component's type");
        (*component)[f.key()] = f.value();
      }
    }
  }

  static json* FindComponent(json& desc, const std::string& object, const std::string& type) {
    if (!desc.is_object()) return nullptr;
    if (desc.value("id", "") == object) {
      if (!desc.contains("components") || !desc["components"].is_array()) return nullptr;
      for (json& c : desc["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
      return nullptr;
    }
    if (desc.contains("children") && desc["children"].is_array())
      for (json& child : desc["children"])
        if (json* c = FindComponent(child, object, type)) return c;
    return nullptr;
  }

  const std::map<std::string, json>& templates_;
  std::string file_;
};

}  // namespace

void UnfoldPlacements(json& objects, const std::map<std::string, json>& templates,
                      const std::string& file) {
  Unfolder(templates, file).List(objects, 0);
}

}  // namespace fp::engine
