#pragma once
// The hierarchy a scene file describes, checked before any parent is set: no object
// may be its own ancestor, and no chain of parents may run deeper than the limit.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fp::engine {

/// Objects may hang this many levels below a scene root, by nesting or by "parent".
constexpr int kMaxObjectDepth = 64;

struct ParentFault {
  std::string object;   ///< the object whose "parent" is at fault
  std::string message;  ///< what is wrong, for the line that names file and object
};

/// `objects` in file order; `parentOf` maps an id to its parent's id (absent at a root;
/// every parent named must be one of `objects`). Linear in the number of objects.
std::optional<ParentFault> CheckParentLinks(
    const std::vector<std::string>& objects,
    const std::unordered_map<std::string, std::string>& parentOf);

}  // namespace fp::engine
