#include "apps/components_listing.h"

#include <fmt/format.h>

#include "platform/describe.h"

namespace fp::app {

nlohmann::json ComponentsJson(const Registry& registry) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& c : registry.All()) {
    nlohmann::json fields = nlohmann::json::array();
    for (const FieldInfo& f : c->fields)
      fields.push_back({{"name", f.name},
                        {"type", f.type},
                        {"default", f.defaultValue()},
                        {"read_only", !f.levelData}});
    nlohmann::json ops = nlohmann::json::array();
    for (const OpInfo& op : c->ops)
      ops.push_back({{"name", op.name}, {"param", op.param}, {"messages_only", op.messageOnly}});
    nlohmann::json seqs = nlohmann::json::array();
    for (const SequenceInfo& s : c->sequences)
      seqs.push_back({{"name", s.name}, {"param", s.param}});
    nlohmann::json counters = nlohmann::json::array();
    for (const CounterInfo& k : c->counters)
      counters.push_back({{"name", k.name}, {"initial", k.get()}});
    out.push_back({{"name", c->name},
                   {"kind", c->isBehaviour ? "behaviour" : "component"},
                   {"edit_mode", c->runsInEditMode},
                   {"fields", fields},
                   {"operations", ops},
                   {"sequences", seqs},
                   {"counters", counters}});
  }
  return out;
}

std::string ComponentsText(const Registry& registry) {
  std::string out;
  for (const auto& c : registry.All()) {
    out += fmt::format("{} ({}{})\n", c->name, c->isBehaviour ? "behaviour" : "component",
                       c->runsInEditMode ? ", runs in edit mode" : "");
    for (const FieldInfo& f : c->fields)
      out += fmt::format("  field {:<22} {:<28} default {}{}\n", f.name, f.type,
                         f.defaultValue().dump(), f.levelData ? "" : " (read-only: private state)");
    for (const OpInfo& op : c->ops)
      out += fmt::format("  op    {}({}){}\n", op.name, op.param,
                         op.messageOnly ? " (private: messages and animation events only)" : "");
    for (const SequenceInfo& s : c->sequences)
      out += fmt::format("  sequence {}({})\n", s.name, s.param);
    for (const CounterInfo& k : c->counters)
      out += fmt::format("  class-wide {} = {}\n", k.name, k.get().dump());
  }
  return out;
}

}  // namespace fp::app
