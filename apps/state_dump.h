#pragma once
#include <nlohmann/json.hpp>

namespace fp::engine {
class Engine;
}

namespace fp::app {
/// Every object with its flags, transform and what its components show, the stored
/// settings, the global time scale and listener volume, and the class-wide counters.
nlohmann::json DumpState(engine::Engine& engine);
}  // namespace fp::app
