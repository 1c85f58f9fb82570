/*
 * Looks through scene JSON for interface elements with no screen rectangle and for animation
 * tracks that would write to nothing. Both checks read the raw JSON without making any objects,
 * and hand back CheckFault entries. The first is a plain walk down the nested children of each
 * scene in the build. The second takes one scene and indexes its objects by id before it resolves
 * a single track path, because a path may cross links given by nesting or by a "parent" string.
 */
#include "apps/check_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/ui_layout.h"

namespace fp::app {

using nlohmann::json;

namespace {

const char* const kElements[] = {"TextLabel", "Image", "Button", "Slider"};

// Goes on to the nested children whether or not the object itself was reported. An object without
// an id is still checked, and appears as '?'.
void Walk(const json& objects, const std::string& file, std::vector<CheckFault>& out) {
  if (!objects.is_array()) return;
  for (const json& o : objects) {
    if (!o.is_object()) continue;
    std::string element;
    bool placed = false;
    if (o.contains("components") && o["components"].is_array())
      for (const json& c : o["components"]) {
        const std::string type = c.is_object() ? c.value("type", "") : "";
        if (type == "ScreenRect") placed = true;
        // The first element in component order names the object, so one that holds an Image and
        // then a Button gives one warning, about the Image. A ScreenRect may stand before or after
        // it, so the verdict waits for the end of the loop.
        for (const char* e : kElements)
          if (element.empty() && type == e) element = e;
      }
    if (!element.empty() && !placed)
      out.push_back(
          {file, o.value("id", "?"),
           fmt::format("{} has no ScreenRect; it is drawn at the default place, centred "
                       "on its parent, {:g} x {:g} reference units",
                       element, engine::kDefaultElementWidth, engine::kDefaultElementHeight)});
    if (o.contains("children")) Walk(o["children"], file, out);
  }
}

bool HasComponent(const json& o, const char* type) {
  if (!o.contains("components") || !o["components"].is_array()) return false;
  for (const json& c : o["components"])
    if (c.is_object() && c.value("type", "") == type) return true;
  return false;
}

/// The scene's objects by id, and each one's children, nested or linked by "parent".
struct Tree {
  // The pointers lead into the caller's JSON, so the tree must not outlive the scene. When an id
  // is repeated the last object wins here, while `order` keeps both.
  std::map<std::string, const json*> byId;
  std::map<std::string, std::vector<std::string>> children;
  std::vector<const json*> order;
  void Add(const json& objects, const std::string& parent) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
      // Skipping an object here skips its nested children as well, since they would have no id to
      // hang from.
      if (!o.is_object() || !o.contains("id") || !o["id"].is_string()) continue;
      const std::string id = o["id"].get<std::string>();
      byId[id] = &o;
      order.push_back(&o);
      // Nesting wins: a "parent" string is read only when no enclosing object was passed in. Links
      // are stored by id, so the parent may come later in the file.
      std::string p = parent;
      if (p.empty() && o.contains("parent") && o["parent"].is_string())
        p = o["parent"].get<std::string>();
      if (!p.empty()) children[p].push_back(id);
      if (o.contains("children")) Add(o["children"], id);
    }
  }
  // Takes one level per step: from 'door', the path 'panel/label' needs 'panel' among the children
  // of 'door', then 'label' among those of 'panel'. An empty path gives the root itself, and a
  // step that is not a direct child gives null.
  const json* Below(const std::string& root, const std::string& path) const {
    std::string at = root;
    std::size_t start = 0;
    while (start < path.size()) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      const std::string step = path.substr(start, end - start);
      auto kids = children.find(at);
      if (kids == children.end() ||
          std::find(kids->second.begin(), kids->second.end(), step) == kids->second.end())
        return nullptr;
      at = step;
      start = end + 1;
    }
    auto it = byId.find(at);
    return it == byId.end() ? nullptr : it->second;
  }
};

}  // namespace

std::vector<CheckFault> TrackFaults(const engine::SceneFile& scene) {
  std::vector<CheckFault> faults;
  if (!scene.data.is_object() || !scene.data.contains("objects")) return faults;
  Tree tree;
  // The whole tree must stand before the first lookup, because an animator can come before objects
  // that link to it by "parent".
  tree.Add(scene.data["objects"], "");
  for (const json* o : tree.order) {
    if (!o->contains("components") || !(*o)["components"].is_array()) continue;
    const std::string id = (*o)["id"].get<std::string>();
    for (const json& c : (*o)["components"]) {
      const std::string type = c.is_object() ? c.value("type", "") : "";
      if ((type != "Animator" && type != "ClipAnimation") || !c.contains("clips") ||
          !c["clips"].is_array())
        continue;
      for (const json& clip : c["clips"]) {
        if (!clip.is_object() || !clip.contains("tracks") || !clip["tracks"].is_array()) continue;
        const std::string name = clip.value("name", "?");
        int n = 0;
        for (const json& track : clip["tracks"]) {
          // Counted before the entry is tested, so the reported number is the track's place in the
          // list, from 1, even after a malformed entry.
          ++n;
          if (!track.is_object()) continue;
          const std::string path = track.value("path", "");
          const std::string property = track.value("property", "");
          const json* target = tree.Below(id, path);
          const std::string where = fmt::format("{} clip '{}', track {}", type, name, n);
          if (!target) {
            faults.push_back({scene.path.string(), id,
                              fmt::format("{} names '{}', which is no object below this one; the "
                                          "track does nothing in play",
                                          where, path)});
          } else if ((property == "color" || property == "alpha") &&
                     !HasComponent(*target, "Image") &&
                     !(HasComponent(*target, "TextLabel") && HasComponent(*target, "ScreenRect"))) {
            faults.push_back(
                {scene.path.string(), id,
                 fmt::format("{} sets the {} of '{}', which has no Image, nor a TextLabel with a "
                             "ScreenRect; the track does nothing in play",
                             where, property, path.empty() ? id : path)});
          }
        }
      }
    }
  }
  return faults;
}

std::vector<CheckFault> LayoutWarnings(const engine::Build& build) {
  std::vector<CheckFault> warnings;
  // Indexing const JSON with a missing key is undefined in nlohmann::json, so the key is tested
  // first.
  for (const engine::SceneFile& scene : build.scenes)
    if (scene.data.is_object() && scene.data.contains("objects"))
      Walk(scene.data["objects"], scene.path.string(), warnings);
  return warnings;
}

}  // namespace fp::app
