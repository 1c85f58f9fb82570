#pragma once
// A readable account of a run for people watching the demo: scenes entered,
// objectives counted, texts shown, progress stored.
#include <optional>
#include <string>

#include "engine/trace.h"

namespace fp::app {

/// One line of the account for a trace event, or nothing when it is not worth telling.
std::optional<std::string> AccountLine(const engine::TraceEvent& e);

}  // namespace fp::app
