#pragma once
// A play-through written down as an input script: a front end hands over each frame's
// input (after its own mapping, before the frame plays) and the frame's length; out
// comes a script that `fpmission run` plays to the same trace. Buttons and axes held
// over several frames become one step with "for"; the frame times are kept as they
// were, run-length encoded in "frame_times".
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/maths.h"

namespace fp::engine {

class Engine;

class InputRecording {
 public:
  /// Starts noting the engine's interface input (clicks, slider drags, dialogs).
  explicit InputRecording(Engine& engine);

  /// The input the next frame plays with, taken just before it plays.
  void BeforeFrame(Engine& engine);
  /// The frame just played lasted `seconds` (unscaled).
  void AfterFrame(float seconds);

  /// The play-through so far, starting in `scene` with the random generator at `seed`.
  nlohmann::json Script(const std::string& scene, std::uint64_t seed) const;
  long frames() const { return static_cast<long>(frames_.size()); }

 private:
  struct Frame {
    float seconds = 0;
    std::set<std::string, std::less<>> held;
    std::map<std::string, float, std::less<>> axes;  ///< non-zero values only
    std::vector<std::string> keys;
    std::optional<Vec2> pointer;
    std::vector<nlohmann::json> interface;
  };
  std::vector<Frame> frames_;
  bool asksBeforeReset_ = false;  ///< the front end asked before a reset deleted everything
  bool open_ = false;             ///< a frame's input is taken and its length not yet known
};

}  // namespace fp::engine
