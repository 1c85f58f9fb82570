/*
 * Records events into a reusable vector and writes them out as text or JSON lines. Emit fills the
 * slot Begin hands out, then Finish counts it as kept, updates the log and watch records and
 * prints it. Begin and Finish must come in pairs, since the slot joins events() only in Finish.
 */
#include "engine/trace.h"

#include <fmt/format.h>

namespace fp::engine {

// A reused slot still holds its old object, detail and value, so the caller must set all three
// before Finish. The reference lasts only until events_ grows.
TraceEvent& Trace::Begin(TraceKind kind) {
  if (kept_ == events_.size()) events_.emplace_back();
  TraceEvent& e = events_[kept_];
  e.frame = 0;
  e.time = e.unscaled = 0;
  e.scene.clear();
  if (stamp_) stamp_(e);
  // Set after the stamp, so the clock callback cannot change the kind.
  e.kind = kind;
  return e;
}

void Trace::Finish(TraceEvent& e) {
  ++kept_;
  if (e.kind == TraceKind::Log) {
    logLines_.push_back(e.detail);
    logSeen_.insert(e.detail);
  }
  for (auto& [text, seen] : watched_)
    if (!seen && e.detail.find(text) != std::string::npos) seen = true;
  if (out_) {
    if (format_ == Format::Text) *out_ << FormatText(e) << '\n';
    if (format_ == Format::Json) *out_ << ToJson(e).dump() << '\n';
  }
}

void Trace::Emit(TraceKind kind, std::string object, std::string detail, nlohmann::json value) {
  TraceEvent& e = Begin(kind);
  e.object = std::move(object);
  e.detail = std::move(detail);
  e.value = std::move(value);
  Finish(e);
}

void Trace::Watch(const std::string& text) {
  for (const auto& w : watched_)
    if (w.first == text) return;
  // Events dropped before this call are not searched, so watch a text before DropEvents can lose
  // it.
  bool seen = false;
  for (const TraceEvent& e : events())
    if (e.detail.find(text) != std::string::npos) seen = true;
  watched_.emplace_back(text, seen);
}

bool Trace::Mentioned(const std::string& text) const {
  for (const auto& [watchedText, seen] : watched_)
    if (watchedText == text && seen) return true;
  for (const TraceEvent& e : events())
    if (e.detail.find(text) != std::string::npos) return true;
  return false;
}

std::string Trace::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the u < 0x20 test;
    // unsigned, they are copied unchanged, while 0x1b becomes \x1b.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      out += fmt::format("\\x{:02x}", u);
    } else {
      out += c;
    }
  }
  return out;
}

// Object and value are left out here; only ToJson carries them.
std::string Trace::FormatText(const TraceEvent& e) {
  return fmt::format("[{:>5} {:8.3f}s] {:<10} {:<16} {}", e.frame, e.time, Printable(e.scene),
                     TraceKindName(e.kind), Printable(e.detail));
}

nlohmann::json Trace::ToJson(const TraceEvent& e) {
  nlohmann::json j{{"frame", e.frame},
                   {"time", e.time},
                   {"unscaled", e.unscaled},
                   {"scene", e.scene},
                   {"kind", std::string(TraceKindName(e.kind))},
                   {"detail", e.detail}};
  if (!e.object.empty()) j["object"] = e.object;
  if (!e.value.is_null()) j["value"] = e.value;
  return j;
}

}  // namespace fp::engine
