#pragma once
// What the input layer reports this frame. The input script (or a window) fills it
// before the frame's hooks run.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/input.h"
#include "platform/maths.h"

namespace fp::engine {

struct InputState {
  std::set<std::string, std::less<>> held;
  std::set<std::string, std::less<>> pressed;  ///< went down this frame
  std::map<std::string, float, std::less<>> axes;
  std::set<Key> keysPressed;
  bool cursorLocked = true;
  bool cursorVisible = false;
  /// Where the pointer is, in screen pixels from the top-left corner; none when no
  /// pointer is over the screen (a phone between touches). It stays between frames.
  std::optional<Vec2> pointer;

  /// Holds a button; a button not held in the previous frame counts as pressed.
  void Hold(const std::string& button, bool wasHeld) {
    held.insert(button);
    if (!wasHeld) pressed.insert(button);
  }
  /// Clears what lasts one frame only.
  void EndFrame() {
    pressed.clear();
    keysPressed.clear();
  }
};

}  // namespace fp::engine
