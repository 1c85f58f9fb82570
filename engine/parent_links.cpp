/*
 * Follows each object's parents upward until it meets a root or an object of known depth, then
 * walks the path back down to number it. Known depths let later walks stop early, and the first
 * fault found ends the check.
 */
#include "engine/parent_links.h"

#include <fmt/format.h>

namespace fp::engine {

std::optional<ParentFault> CheckParentLinks(
    const std::vector<std::string>& objects,
    const std::unordered_map<std::string, std::string>& parentOf) {
  std::unordered_map<std::string, int> depth;  // 0 at the scene root, once known
  std::unordered_map<std::string, std::size_t> onPath;
  std::vector<std::string> path;
  for (const std::string& object : objects) {
    // Walk up to a root or an object of known depth, then give the path its depths.
    path.clear();
    onPath.clear();
    std::string at = object;
    int base = -1;
    while (true) {
      if (auto known = depth.find(at); known != depth.end()) {
        base = known->second;
        break;
      }
      if (auto seen = onPath.find(at); seen != onPath.end()) {
        // The path from the first sighting on is the circle. For a, b, c and then b again, b was
        // seen at 1 and the path is 3 long, so the message reads b -> c -> b.
        if (path.size() - seen->second == 1)
          return ParentFault{at, "an object cannot be its own parent"};
        std::string circle;
        for (std::size_t i = seen->second; i < path.size(); ++i) circle += path[i] + " -> ";
        return ParentFault{at, "the parents go round in a circle: " + circle + at};
      }
      onPath[at] = path.size();
      path.push_back(at);
      auto up = parentOf.find(at);
      if (up == parentOf.end()) break;
      at = up->second;
    }
    // Goes from the top down. At a root base is still -1, so the root gets 0 and its child 1.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      depth[*it] = ++base;
      // Depth 64 passes and 65 is refused.
      if (base > kMaxObjectDepth)
        return ParentFault{*it, fmt::format("more than {} levels of parents above it (the limit)",
                                            kMaxObjectDepth)};
    }
  }
  return std::nullopt;
}

}  // namespace fp::engine
