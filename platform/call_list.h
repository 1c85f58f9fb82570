#pragma once
// Editor-set call lists: an ordered list of calls to operations of scene behaviours.
#include <optional>
#include <string>
#include <vector>

#include "platform/arg.h"
#include "platform/object.h"

namespace fp {

struct CallEntry {
  ObjectRef target;        ///< object carrying the component
  std::string component;   ///< class name of the component on `target`
  std::string op;          ///< operation of that class
  std::optional<Arg> arg;  ///< fixed argument authored with the entry
};

class CallList {
 public:
  std::vector<CallEntry> entries;

  /// Calls the entries in order. An entry whose target is gone is reported and skipped.
  void Run() const;
  /// As Run(), passing `value` to entries without a fixed argument (slider events).
  void Run(const Arg& value) const;
  bool empty() const { return entries.empty(); }
};

}  // namespace fp
