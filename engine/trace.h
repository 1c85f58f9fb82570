#pragma once
// The trace: every platform effect as an event with frame, times and scene, printed
// for people (text) or machines (JSON lines) and kept for expectations and tests.
#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/trace_kinds.h"

namespace fp::engine {

struct TraceEvent {
  long frame = 0;
  double time = 0;      ///< game clock, scaled seconds
  double unscaled = 0;  ///< real seconds since the run began
  std::string scene;
  TraceKind kind = TraceKind::Log;
  std::string object;  ///< object name, when the effect belongs to one
  std::string detail;  ///< what happened, for people
  nlohmann::json value;
};

/// What a state write is described as: the object it was made on, the line, the value.
struct StateEvent {
  std::string object;
  std::string detail;
  nlohmann::json value = nullptr;
};

class Trace {
 public:
  enum class Format { Off, Text, Json };
  void SetOutput(std::ostream* out, Format format) {
    out_ = out;
    format_ = format;
  }
  /// Trace every write of a state, not only changes.
  void SetTraceAll(bool all) { all_ = all; }
  bool traceAll() const { return all_; }
  /// Where frame, time and scene come from.
  void SetClock(std::function<void(TraceEvent&)> stamp) { stamp_ = std::move(stamp); }

  void Emit(TraceKind kind, std::string object, std::string detail, nlohmann::json value = nullptr);
  /// The same for effects that come every physics step (trigger calls): the detail is
  /// formatted into the storage of an event told before, and the value is a fixed text,
  /// so a steady frame records them without asking the heap for anything.
  template <class... Args>
  void EmitFormatted(TraceKind kind, std::string_view object, const char* value,
                     fmt::format_string<Args...> detail, Args&&... args) {
    TraceEvent& e = Begin(kind);
    e.object.assign(object);
    e.detail.clear();
    fmt::format_to(std::back_inserter(e.detail), detail, std::forward<Args>(args)...);
    if (e.value.is_string())
      e.value.get_ref<std::string&>().assign(value);
    else
      e.value = value;
    Finish(e);
  }
  /// A state write: traced when it changed the value, or always with --trace-all.
  void State(bool changed, TraceKind kind, std::string object, std::string detail,
             nlohmann::json value = nullptr) {
    if (changed || all_) Emit(kind, std::move(object), std::move(detail), std::move(value));
  }
  /// The same for a write made every frame, mostly of what it holds already (counters'
  /// labels, fades' colours, flags): `describe` returns the StateEvent and is called
  /// only when the write is traced, so an unchanged write formats nothing.
  template <class Describe>
  requires std::is_invocable_r_v<StateEvent, Describe>
  void State(bool changed, TraceKind kind, Describe&& describe) {
    if (!changed && !all_) return;
    StateEvent e = describe();
    Emit(kind, std::move(e.object), std::move(e.detail), std::move(e.value));
  }

  /// The events kept since the last DropEvents (all of them when nothing drops them).
  std::span<const TraceEvent> events() const { return {events_.data(), kept_}; }
  /// Debug-log lines kept since the last DropEvents.
  const std::vector<std::string>& logLines() const { return logLines_; }
  void Clear() { DropEvents(); }
  /// A long run forgets the events it has told, so its memory stays flat; what the
  /// run's expectations ask about later is kept apart (Watch, Logged). The events'
  /// storage stays, for the next frame's events to be written into.
  void DropEvents() {
    kept_ = 0;
    logLines_.clear();
  }
  /// Remembers from now on whether some event mentions `text`, even once dropped.
  void Watch(const std::string& text);
  /// Whether an event of the run so far mentions `text` (kept or watched).
  bool Mentioned(const std::string& text) const;
  /// Whether the debug log has shown this line in the run so far.
  bool Logged(const std::string& line) const { return logSeen_.count(line) > 0; }

  /// One line for people: control characters of level data cannot start a line of
  /// their own that would read as an event.
  static std::string FormatText(const TraceEvent& e);
  /// `text` with control characters written as escapes (\n, \t, \x1b, ...).
  static std::string Printable(std::string_view text);
  static nlohmann::json ToJson(const TraceEvent& e);

 private:
  std::ostream* out_ = nullptr;
  Format format_ = Format::Off;
  bool all_ = false;
  std::function<void(TraceEvent&)> stamp_;
  /// The next event's place, stamped with frame, time and scene: one told and dropped
  /// before when there is one, its texts keeping their room.
  TraceEvent& Begin(TraceKind kind);
  /// Keeps the event, notes what watches and logs ask about, and prints it.
  void Finish(TraceEvent& e);

  std::vector<TraceEvent> events_;  ///< the first `kept_` are this frame's; the rest spare
  std::size_t kept_ = 0;
  std::vector<std::string> logLines_;
  std::unordered_set<std::string> logSeen_;            ///< distinct lines: a handful in any level
  std::vector<std::pair<std::string, bool>> watched_;  ///< text, seen
};

}  // namespace fp::engine
