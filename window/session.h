#pragma once
// One run of the game in a window: the same frame loop as the headless runner, in
// real time (or at a fixed frame time for pictures and scripted runs), with the
// window's input mapped in before each frame and the picture drawn after it.
//
// Per frame:  events -> device state -> input layer -> [script steps] -> Engine::Step
//             -> frame sinks -> render view -> world, interface, dialogs -> swap, cap
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "window/desktop_window.h"

namespace fp::window {

/// Something that follows the frames: the sound mixer, an input recorder. Sinks are
/// called on the main thread, in the order given.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  /// Before the first scene loads: the engine is made, nothing has played.
  virtual void BeforeStart(engine::Engine&) {}
  /// Every window event, before the frame it belongs to.
  virtual void OnEvent(const SDL_Event&) {}
  /// Just before each frame plays, with its input in place.
  virtual void BeforeFrame(engine::Engine&) {}
  /// After each frame of `seconds` (unscaled) has played.
  virtual void AfterFrame(engine::Engine&, float /*seconds*/) {}
};

struct SessionOptions {
  std::string build;
  std::string scene;   ///< empty: the script's scene, else the first of the build
  std::string script;  ///< input script; its input steps become window events
  std::string dataDir;
  bool freshData = false;
  bool trace = false;              ///< print every effect as `fpmission run --trace` does
  std::optional<float> frameTime;  ///< fixed seconds per frame instead of real time
  float maxFrameTime = 0.1f;       ///< a stall plays as at most this long
  /// Real frame times are rounded to this many seconds (0: not rounded), the rest
  /// carried to the next frame, so that a recording lists them in few runs.
  float frameQuantum = 0;
  int fps = 60;                ///< frame cap (offscreen and Xvfb have no vsync)
  std::optional<long> frames;  ///< stop after this many frames
  WindowOptions window;
  // Pictures (`fpmission shot`).
  std::optional<double> shotAt;  ///< seconds of the run at which the picture is taken
  std::string shotOut;           ///< PNG written (always, or on a mismatch with `expect`)
  std::string expect;            ///< golden PNG the picture must match
  int tolerance = 8;             ///< channel difference still counted as equal
  long tolerancePixels = 0;      ///< pixels allowed beyond the tolerance
};

/// Plays a session; returns the exit status (0 fine, 1 a failed expectation or
/// picture, 2 a bad file or no window, 3 stored settings changes not written).
int RunSession(const SessionOptions& options, const std::vector<FrameSink*>& sinks = {});

}  // namespace fp::window
