#pragma once
// Scene files may place a build template as an object of their own:
//   {"template": "wall", "id": "northWall", "position": [0, 1.5, 10],
//    "overrides": {"MeshRenderer": {"color": [0.8, 0.8, 0.7]}}}
// The placement is unfolded into plain objects when the build is read, so the loader,
// `fpmission check` and `fpmission map` all see the same objects a designer would
// have written by hand. The copy takes the placement's id; its children are called
// "id/childId".
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace fp::engine {

/// Placements may nest (a template placing another template) at most this deep, so a
/// template that places itself is refused instead of unfolding forever.
constexpr int kMaxPlacementDepth = 8;

/// Replaces every placement in `objects` (a scene's object list, children included)
/// by the copy it stands for. Throws LoadError naming `file` and the object.
void UnfoldPlacements(nlohmann::json& objects,
                      const std::map<std::string, nlohmann::json>& templates,
                      const std::string& file);

}  // namespace fp::engine
