#pragma once
// Keyboard and mouse onto the input layer's named buttons and axes. The device state
// is built from input events only (pushed and scripted events never reach a window
// system's own state tables), then mapped once per frame before the frame's hooks:
//
//   W A S D, arrow keys  -> "Horizontal" / "Vertical" (-1, 0 or 1)
//   mouse motion         -> "Mouse X" / "Mouse Y": pixels moved this frame x 0.1,
//                           up is positive; only while the cursor is locked for looking
//   E                    -> "Use"
//   left button          -> "Fire", unless the press began on an interface element
//   Escape, Tab, P       -> the keys of the same names
//
// Knows no window system: the desktop window and the browser page both fill it.
#include <set>

#include "engine/input_state.h"
#include "engine/render_view.h"
#include "engine/world.h"

namespace fp::window {

/// "Mouse X"/"Mouse Y" per pixel of pointer motion, so that a smoothed look's
/// sensitivity (degrees per unit) means the same on every device.
inline constexpr float kLookUnitsPerPixel = 0.1f;

enum class DeviceKey { W, A, S, D, Up, Down, Left, Right, E, Escape, Tab, P, Fullscreen, Reload };

struct DeviceState {
  std::set<DeviceKey> held;
  std::set<DeviceKey> pressed;  ///< went down since the last frame (no key repeat)
  bool pointerInside = false;
  float pointerX = 0, pointerY = 0;  ///< pixels, top-left origin
  float motionX = 0, motionY = 0;    ///< pixels moved since the last frame, y down
  bool leftHeld = false;
  bool leftPressed = false;      ///< went down since the last frame
  bool leftReleased = false;     ///< went up since the last frame
  bool leftOnInterface = false;  ///< the press that holds it began on the interface
  /// The main button was down at some time in the frame last ended. The interface
  /// runs after the frame, when a click or tap shorter than a frame is already up
  /// again: this keeps its press, or a quick click on a menu button would do nothing.
  bool leftDownInFrame = false;

  void KeyDown(DeviceKey k, bool repeat);
  void KeyUp(DeviceKey k);
  void PointerMoved(float x, float y, float dx, float dy);
  void LeftDown(float x, float y, bool onInterface);
  void LeftUp(float x, float y);
  /// Forgets what lasts one frame: presses, releases, motion. Call after the frame
  /// has played, before the interface runs (see `leftDownInFrame`).
  void EndFrame();
};

/// Whether a press at (x, y) lands on something of the interface that takes it (a
/// button or a slider), or anywhere while a dialog is up.
bool OnInterface(const engine::RenderView& view, float x, float y, bool dialogUp);

/// Where the engine should see the pointer, in the logical screen's pixels (the build's
/// screen, where it lays out buttons for pointer-enter lists). Over a button of the
/// picture it is the same point of that button's logical rectangle, so the right
/// button hears of it whatever the window's shape; elsewhere the picture is scaled.
Vec2 LogicalPointer(const engine::World& world, const engine::RenderView& view, float logicalWidth,
                    float logicalHeight, float x, float y);

/// Writes each frame's buttons, axes and keys into the input layer, as the input
/// script does. Remembers which buttons it held, so a held button is pressed only in
/// its first frame whatever else touches the input state between frames.
class InputMapper {
 public:
  void Map(const DeviceState& device, engine::InputState& input);

 private:
  bool useHeld_ = false, fireHeld_ = false;
};

}  // namespace fp::window
