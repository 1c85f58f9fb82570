#include "engine/trace.h"

#include <fmt/format.h>

namespace fp::engine {

void Trace::Emit(std::string kind, std::string object, std::string detail, nlohmann::json value) {
  TraceEvent e;
  if (stamp_) stamp_(e);
  e.kind = std::move(kind);
  e.object = std::move(object);
  e.detail = std::move(detail);
  e.value = std::move(value);
  if (e.kind == "log") logLines_.push_back(e.detail);
  if (out_) {
    if (format_ == Format::Text) *out_ << FormatText(e) << '\n';
    if (format_ == Format::Json) *out_ << ToJson(e).dump() << '\n';
  }
  events_.push_back(std::move(e));
}

std::string Trace::FormatText(const TraceEvent& e) {
  return fmt::format("[{:>5} {:8.3f}s] {:<10} {:<16} {}", e.frame, e.time, e.scene, e.kind,
                     e.detail);
}

nlohmann::json Trace::ToJson(const TraceEvent& e) {
  nlohmann::json j{{"frame", e.frame}, {"time", e.time}, {"unscaled", e.unscaled},
                   {"scene", e.scene}, {"kind", e.kind}, {"detail", e.detail}};
  if (!e.object.empty()) j["object"] = e.object;
  if (!e.value.is_null()) j["value"] = e.value;
  return j;
}

}  // namespace fp::engine
