#include "apps/account.h"

#include <fmt/format.h>

namespace fp::app {

std::optional<std::string> AccountLine(const engine::TraceEvent& e) {
  const std::string at = fmt::format("{:7.2f}s  ", e.unscaled);
  if (e.kind == "scene") return fmt::format("\n{}== {} ==", at, e.value.get<std::string>());
  if (e.kind == "text") return at + e.detail;
  if (e.kind == "gui-label") return at + "on screen: " + e.value.get<std::string>();
  if (e.kind == "setting") return at + e.detail;
  if (e.kind == "settings-deleted") return at + e.detail;
  if (e.kind == "log") return at + "log: " + e.detail;
  if (e.kind == "dialog") return at + e.detail;
  if (e.kind == "click" && e.value == true) return at + e.detail;
  if (e.kind == "destroy" || e.kind == "spawn") return at + e.detail;
  if (e.kind == "missing" || e.kind == "error" || e.kind == "expect-failed") return at + "! " + e.detail;
  return std::nullopt;
}

}  // namespace fp::app
