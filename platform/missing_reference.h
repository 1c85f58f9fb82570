#pragma once
// Using a reference that level data left empty, or whose target is gone, stops the
// hook or operation that used it. The runtime catches this at the hook boundary,
// reports one line naming the scene, object, behaviour and field, and play goes on.
#include <string>

namespace fp {

struct MissingReference {
  std::string what;  ///< the field or thing that was missing, e.g. "field AmmoText"
};

[[noreturn]] void ThrowMissing(const char* field, const char* fallback);

}  // namespace fp
