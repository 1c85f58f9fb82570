/*
 * Gives each finger a role by where it lands and keeps that role until the finger lifts, however
 * far it slides. Between frames, finger events update the stick's deflection, add up look motion
 * and note taps. Apply then writes these into the input and clears the one-frame part. It has to
 * follow InputMapper::Map, which empties the axes and held buttons that Apply adds to.
 */
#include "web/page/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "window/input_mapping.h"

namespace fp::web {

bool Circle::Contains(float px, float py) const { return std::hypot(px - x, py - y) <= r; }

TouchLayout TouchLayout::For(float width, float height) {
  // The tighter side sets the scale: 844 x 390 gives min(0.66, 0.54) = 0.54, so the stick's radius
  // is 65 pixels.
  const float s = std::min(width / 1280.0f, height / 720.0f);
  TouchLayout l;
  // Thumbs rest near the lower corners of a phone held sideways.
  l.stick = {190 * s, height - 190 * s, 120 * s};
  l.fire = {width - 150 * s, height - 150 * s, 80 * s};
  l.use = {width - 330 * s, height - 110 * s, 65 * s};
  l.pause = {width - 70 * s, 70 * s, 45 * s};
  return l;
}

void TouchControls::SetShown(bool shown) {
  // Without this return, a repeated call with the same value would drop fingers that are still
  // down.
  if (shown == shown_) return;
  shown_ = shown;
  fingers_.clear();
  stickX_ = stickY_ = lookX_ = lookY_ = 0;
  useTapped_ = fireTapped_ = pauseTapped_ = false;
}

void TouchControls::FingerDown(long id, float x, float y) {
  if (!shown_) return;
  Role role = Role::Look;
  // The stick takes a finger landing a little beyond its rim: thumbs are not precise.
  const Circle reach{layout_.stick.x, layout_.stick.y, layout_.stick.r * 1.4f};
  // Buttons are tested before the stick's widened reach, so they win where the two overlap. A
  // second finger near a held stick falls through to looking.
  if (layout_.pause.Contains(x, y)) {
    role = Role::Pause;
    pauseTapped_ = true;
  } else if (layout_.use.Contains(x, y)) {
    role = Role::Use;
    useTapped_ = true;
  } else if (layout_.fire.Contains(x, y)) {
    role = Role::Fire;
    fireTapped_ = true;
  } else if (reach.Contains(x, y) && !Holds(Role::Stick)) {
    role = Role::Stick;
  }
  fingers_[id] = {role, x, y};
  // Landing off centre deflects the stick at once, before any move arrives.
  if (role == Role::Stick) MoveStick(x, y);
}

void TouchControls::FingerMoved(long id, float x, float y) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  Finger& f = it->second;
  if (f.role == Role::Stick) MoveStick(x, y);
  if (f.role == Role::Look) {
    // Motion is measured from this finger's last position, so several events in a frame, or
    // several looking fingers, add up.
    lookX_ += x - f.x;
    lookY_ += y - f.y;
  }
  f.x = x;
  f.y = y;
}

void TouchControls::FingerUp(long id) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  // Only the stick recentres. Tap flags stay set for Apply, even though the finger is gone.
  if (it->second.role == Role::Stick) stickX_ = stickY_ = 0;
  fingers_.erase(it);
}

void TouchControls::MoveStick(float x, float y) {
  float dx = (x - layout_.stick.x) / layout_.stick.r;
  float dy = (layout_.stick.y - y) / layout_.stick.r;  // up the screen walks forward
  const float length = std::hypot(dx, dy);
  // Beyond the rim only the direction counts: 120 right and 160 up on a radius of 120 gives (1,
  // 1.33), shortened to (0.6, 0.8).
  if (length > 1) {
    dx /= length;
    dy /= length;
  }
  stickX_ = dx;
  stickY_ = dy;
}

bool TouchControls::Holds(Role role) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const auto& f) { return f.second.role == role; });
}
bool TouchControls::useHeld() const { return Holds(Role::Use); }
bool TouchControls::fireHeld() const { return Holds(Role::Fire); }

void TouchControls::Apply(engine::InputState& input) {
  if (shown_) {
    if (Holds(Role::Stick)) {
      // A held stick replaces the keyboard's axes, even at rest, while look motion below is added
      // to the mouse's.
      input.axes["Horizontal"] = stickX_;
      input.axes["Vertical"] = stickY_;
    }
    if (input.cursorLocked && (lookX_ != 0 || lookY_ != 0)) {
      input.axes["Mouse X"] += lookX_ * window::kLookUnitsPerPixel;
      input.axes["Mouse Y"] += -lookY_ * window::kLookUnitsPerPixel;
    }
    // A tap shorter than a frame still presses the button for that frame.
    const bool use = useHeld() || useTapped_;
    const bool fire = fireHeld() || fireTapped_;
    // The second argument is true only for a button carried over from the last frame. A new tap
    // makes it false, even if the button was also down then.
    if (use) input.Hold("Use", useWasHeld_ && !useTapped_);
    if (fire) input.Hold("Fire", fireWasHeld_ && !fireTapped_);
    if (pauseTapped_) input.keysPressed.insert(Key::Escape);
    useWasHeld_ = use;
    fireWasHeld_ = fire;
  } else {
    useWasHeld_ = fireWasHeld_ = false;
  }
  lookX_ = lookY_ = 0;
  useTapped_ = fireTapped_ = pauseTapped_ = false;
}

}  // namespace fp::web
