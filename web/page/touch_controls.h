#pragma once
// The on-screen controls of a phone: a stick for walking ("Horizontal"/"Vertical"),
// dragging anywhere else to look ("Mouse X"/"Mouse Y", the same units as a mouse),
// Use and Fire buttons, and a pause button that plays the Escape key. Each finger is
// followed on its own, so a second finger looks or shoots while the first holds the
// stick. The controls show only while the game has the cursor locked for play: in
// menus, while paused and under a dialog, touches are taps on the interface.
//
// Laid out like the interface, in units of the 1280 x 720 reference scaled by
// min(width / 1280, height / 720), anchored to the screen's corners.
#include <map>

#include "engine/input_state.h"

namespace fp::web {

struct Circle {
  float x = 0, y = 0, r = 0;  ///< centre and radius, picture pixels
  bool Contains(float px, float py) const;
};

struct TouchLayout {
  Circle stick;  ///< the stick's base (bottom left)
  Circle use;    ///< bottom right, above Fire's row
  Circle fire;   ///< bottom right
  Circle pause;  ///< top right
  static TouchLayout For(float width, float height);
};

class TouchControls {
 public:
  void SetScreen(float width, float height) { layout_ = TouchLayout::For(width, height); }
  /// Hidden controls let go of everything they hold.
  void SetShown(bool shown);
  bool shown() const { return shown_; }
  const TouchLayout& layout() const { return layout_; }

  /// Fingers in picture pixels; `id` tells them apart. Ignored while hidden.
  void FingerDown(long id, float x, float y);
  void FingerMoved(long id, float x, float y);
  void FingerUp(long id);

  /// The stick's deflection: x right, y forward, within the unit circle.
  float stickX() const { return stickX_; }
  float stickY() const { return stickY_; }
  bool useHeld() const;
  bool fireHeld() const;

  /// Writes this frame's touches into the input layer after the keyboard and mouse
  /// mapping, then forgets what lasts one frame (look motion, taps).
  void Apply(engine::InputState& input);

 private:
  enum class Role { Stick, Use, Fire, Pause, Look };
  struct Finger {
    Role role;
    float x, y;
  };
  void MoveStick(float x, float y);
  bool Holds(Role role) const;

  TouchLayout layout_ = TouchLayout::For(1280, 720);
  bool shown_ = false;
  std::map<long, Finger> fingers_;
  float stickX_ = 0, stickY_ = 0;
  float lookX_ = 0, lookY_ = 0;  ///< pixels moved this frame, y down
  bool useTapped_ = false, fireTapped_ = false, pauseTapped_ = false;
  bool useWasHeld_ = false, fireWasHeld_ = false;
};

}  // namespace fp::web
