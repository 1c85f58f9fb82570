#pragma once
// An input script played through the window: its input steps (hold, press, move,
// axis, click) become window events pushed before the frames they belong to, so the
// run goes through the same event handling, input mapping and interface pass as a
// player's keys and mouse. Every other step (expect, call, teleport, ...) stays with
// the script runner. Played at the script's frame time, the trace equals that of
// `fpmission run` of the same script.
#include <SDL.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render_view.h"

namespace fp::window {

class ScriptedInput {
 public:
  /// Splits `script` (already checked by the script runner). Throws
  /// std::runtime_error for an input step the window cannot express as events.
  ScriptedInput(const nlohmann::json& script, float frameTime, std::string file);

  /// The script without its input steps, for the script runner. A chain's parts are
  /// written out in place, each with the steps the runner keeps.
  const nlohmann::json& remainder() const { return remainder_; }

  /// A chain's input waits for its part to begin, which only the runner knows: per
  /// part, how many frames after the frame before its first it holds input (for
  /// Script::WaitForOutsideInput), and BeginPart once it has begun.
  const std::vector<long>& partsHeld() const { return partHeld_; }
  void BeginPart(std::size_t part, long frameBefore);

  /// Pushes the events due before frame `frame` (1 = the first). Clicks aim at the
  /// element's rectangle in `view`, the picture the player last saw.
  void PushBefore(long frame, SDL_Window* window, const engine::RenderView& view, float pixelScale);

 private:
  struct Planned {
    long frame;
    enum Kind { KeyDown, KeyUp, Motion, ClickDown, ClickUp, FireDown, FireUp } kind;
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    float dx = 0, dy = 0;
    std::string object;
  };
  /// Plans the input steps of `steps` into plan_ (frames from 1) and returns the rest;
  /// `held` becomes the frame from which none of them holds anything.
  nlohmann::json Split(const nlohmann::json& steps, const std::string& file, long& held);
  void Add(long frame, Planned::Kind kind, SDL_Scancode key = SDL_SCANCODE_UNKNOWN, float dx = 0,
           float dy = 0, std::string object = {});
  long FrameOf(double seconds) const;
  void PlanHold(SDL_Scancode key, long from, long until);

  float frameTime_;
  std::string file_;
  nlohmann::json remainder_;
  std::vector<Planned> plan_;
  std::vector<std::vector<Planned>> partPlans_;  ///< a chain's, each from its part's frame 1
  std::vector<long> partHeld_;
  float aimX_ = 0, aimY_ = 0;  ///< where the last click pressed
};

}  // namespace fp::window
