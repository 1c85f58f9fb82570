#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/describe.h"

namespace fp::app {
/// The level designer's reference: every component with fields and operations.
nlohmann::json ComponentsJson(const Registry& registry);
std::string ComponentsText(const Registry& registry);
}  // namespace fp::app
