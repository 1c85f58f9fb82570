#pragma once
// A readable account of a run for people watching the demo: the scenes entered and
// what they put on screen, the objectives counted, the texts and panels that appear,
// the buttons clicked, the progress stored.
#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace fp::engine {
class Engine;
struct TraceEvent;
}  // namespace fp::engine

namespace fp::app {

class Account {
 public:
  explicit Account(std::ostream& out) : out_(out) {}

  /// A process run begins on `engine` (the first, or the next after a restart step).
  void Start(engine::Engine& engine);
  /// The engine's trace forgot the events told so far.
  void EventsDropped() { told_ = 0; }
  /// Tells what the engine traced since the last call. Called after every frame, so
  /// the scene it reads texts from is the one that frame left behind.
  void Tell(engine::Engine& engine);
  /// The closing line: the three progress tracks as stored.
  void End(engine::Engine& engine);

 private:
  /// What the account knows of one object of the loaded scene.
  struct Known {
    std::string text;     ///< its label's text, as last told
    std::string caption;  ///< the label just before it that names it ("Kills:"), if any
    bool button = false;
  };

  void LearnScene(engine::Engine& engine);
  /// Every visible label in `object` and below it (the whole scene for ""), buttons in
  /// brackets; counters and their captions are told on their own.
  std::string Showing(engine::Engine& engine, const std::string& object) const;
  std::string NameOf(const std::string& object) const;
  void Say(const engine::TraceEvent& e, const std::string& what);

  /// The events of one frame being told, and what the telling has settled so far.
  struct Frame {
    std::span<const engine::TraceEvent> events;
    std::size_t from;  ///< the first not told before
    bool screenTold;   ///< the whole screen was told this frame: its labels need no line
    std::unordered_map<std::string, std::size_t> lastText;  ///< per label, its last text event
    std::set<bool> buttonsTold;  ///< whether the locked, the opened buttons had their line
  };
  void TellEvent(engine::Engine& engine, Frame& frame, std::size_t i);
  /// A scene comes: its heading, and the first time its description and screen.
  void TellSceneEntered(engine::Engine& engine, const engine::TraceEvent& e);
  void TellText(engine::Engine& engine, const Frame& frame, const engine::TraceEvent& e,
                bool inScene);
  /// A panel switched on: what it shows.
  void TellShown(engine::Engine& engine, const engine::TraceEvent& e);
  void TellButtons(Frame& frame, std::size_t i);
  /// The line of an event told in words of its own (a click, a sound, a fault), if any.
  std::optional<std::string> Plainly(const engine::TraceEvent& e) const;
  void TellScreen(engine::Engine& engine);

  std::ostream& out_;
  std::size_t told_ = 0;  ///< events of the current engine already told
  int runs_ = 0;
  std::unordered_map<std::string, Known> known_;
  std::set<std::string> visited_;  ///< scenes described already
  /// A scene just entered whose screen is told once its first frame has run, when
  /// the start hooks have hidden what they hide.
  bool screenPending_ = false;
  double screenAt_ = 0;
};

}  // namespace fp::app
