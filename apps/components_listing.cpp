/*
 * Turns the component registry into a reference in two forms, a JSON array and indented plain
 * text. Both walk the registry's classes in its own order and list fields, operations, sequences
 * and counters; the JSON form alone adds what a class needs of its level data, through NeedsJson.
 * Defaults and counters are fetched by calls made while listing, so the output reflects the moment
 * it is produced.
 */
#include "apps/components_listing.h"

#include <fmt/format.h>

#include "platform/describe.h"

namespace fp::app {

namespace {

/// What the class needs of its level data, as `fpmission check` reads it; only the
/// parts the class states.
nlohmann::json NeedsJson(const LevelNeeds& n) {
  // Starts as an object so that a class without needs gives {} and not null. A list's key appears
  // with its first push_back, which turns the null made by operator[] into an array; an empty list
  // therefore leaves no key.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& r : n.references)
    out["references"].push_back(
        {{"fields", r.fields}, {"consequence", r.consequence}, {"used_by", r.usedBy}});
  for (const auto& c : n.components)
    out["components"].push_back({{"component", c.component},
                                 {"consequence", c.consequence},
                                 {"on", c.on},
                                 {"when", c.when}});
  for (const auto& s : n.sceneNames)
    out["scene_names"].push_back({{"field", s.field}, {"loaded_by", s.loadingOp}});
  if (!n.sceneArgumentOps.empty()) out["scene_name_arguments"] = n.sceneArgumentOps;
  for (const auto& m : n.messages)
    out["messages"].push_back({{"op_field", m.opField}, {"target_field", m.targetField}});
  if (!n.missionTag.empty()) out["counts_tag"] = n.missionTag;
  // The operation is written only together with its tag: with an empty propTag, propOp is dropped.
  if (!n.propTag.empty()) out["used_through_tag"] = {{"tag", n.propTag}, {"op", n.propOp}};
  if (!n.findsPlayer.empty())
    out["finds_player"] = {{"consequence", n.findsPlayer}, {"when", n.findsPlayerWhen}};
  // Written only when true, so a reader must take a missing key as false.
  if (n.levelExit) out["level_exit"] = true;
  for (const auto& v : n.viewReaches)
    out["reaches_by_view"].push_back({{"tag", v.tag},
                                      {"reach", v.reach},
                                      {"reach_field", v.reachField},
                                      {"every_prop_tag", v.props}});
  if (!n.kind.empty()) out["is_a"] = n.kind;
  return out;
}

}  // namespace

nlohmann::json ComponentsJson(const Registry& registry) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& c : registry.All()) {
    // An explicit array keeps a class without fields at [], where a default json would print null.
    // The lists below do the same, unlike the keys inside "needs", which are left out when empty.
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
    // "initial" is whatever get() returns now, so it is the starting value only while nothing has
    // changed the counter.
    nlohmann::json counters = nlohmann::json::array();
    for (const CounterInfo& k : c->counters)
      counters.push_back({{"name", k.name}, {"initial", k.get()}});
    out.push_back({{"name", c->name},
                   {"kind", c->isBehaviour ? "behaviour" : "component"},
                   {"edit_mode", c->runsInEditMode},
                   {"fields", fields},
                   {"operations", ops},
                   {"sequences", seqs},
                   {"counters", counters},
                   {"needs", NeedsJson(c->needs)}});
  }
  return out;
}

std::string ComponentsText(const Registry& registry) {
  std::string out;
  for (const auto& c : registry.All()) {
    out += fmt::format("{} ({}{})\n", c->name, c->isBehaviour ? "behaviour" : "component",
                       c->runsInEditMode ? ", runs in edit mode" : "");
    // The widths pad but never cut: a name of 5 characters gets 17 spaces, one of 30 pushes the
    // rest of its line right. dump() writes the default as JSON, so text stands in quotes.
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
