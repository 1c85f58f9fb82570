#pragma once
// The trace: every platform effect as an event with frame, times and scene, printed
// for people (text) or machines (JSON lines) and kept for expectations and tests.
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace fp::engine {

struct TraceEvent {
  long frame = 0;
  double time = 0;      ///< game clock, scaled seconds
  double unscaled = 0;  ///< real seconds since the run began
  std::string scene;
  std::string kind;    ///< "log", "label", "active", "setting", "missing", ...
  std::string object;  ///< object name, when the effect belongs to one
  std::string detail;  ///< what happened, for people
  nlohmann::json value;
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

  void Emit(std::string kind, std::string object, std::string detail,
            nlohmann::json value = nullptr);
  /// A state write: traced when it changed the value, or always with --trace-all.
  void State(bool changed, std::string kind, std::string object, std::string detail,
             nlohmann::json value = nullptr) {
    if (changed || all_)
      Emit(std::move(kind), std::move(object), std::move(detail), std::move(value));
  }

  const std::vector<TraceEvent>& events() const { return events_; }
  /// Every debug-log line of the run so far.
  const std::vector<std::string>& logLines() const { return logLines_; }
  void Clear() {
    events_.clear();
    logLines_.clear();
  }
  static std::string FormatText(const TraceEvent& e);
  static nlohmann::json ToJson(const TraceEvent& e);

 private:
  std::ostream* out_ = nullptr;
  Format format_ = Format::Off;
  bool all_ = false;
  std::function<void(TraceEvent&)> stamp_;
  std::vector<TraceEvent> events_;
  std::vector<std::string> logLines_;
};

}  // namespace fp::engine
