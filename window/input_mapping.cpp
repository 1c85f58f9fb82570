/*
 * Gathers window events into a DeviceState and turns them into the engine's input once a frame.
 * Held keys last until their release, while presses and motion pile up until EndFrame clears them,
 * so Map must run before EndFrame. The two free functions relate the pointer to the drawn
 * interface: whether a click belongs to it, and where the pointer lies in the logical layout.
 */
#include "window/input_mapping.h"

#include "engine/ui_layout.h"

namespace fp::window {

void DeviceState::KeyDown(DeviceKey k, bool repeat) {
  // Neither an auto-repeat nor a second down event for a held key counts as a new press.
  if (!repeat && !held.count(k)) pressed.insert(k);
  held.insert(k);
}
// The press record is left alone, so a key tapped between two frames still reaches Map.
void DeviceState::KeyUp(DeviceKey k) { held.erase(k); }

void DeviceState::PointerMoved(float x, float y, float dx, float dy) {
  pointerInside = true;
  pointerX = x;
  pointerY = y;
  motionX += dx;
  motionY += dy;
}

void DeviceState::LeftDown(float x, float y, bool onInterface) {
  pointerInside = true;
  pointerX = x;
  pointerY = y;
  if (!leftHeld) leftPressed = true;
  leftHeld = true;
  // Decided where the button went down and kept through the drag and release, so sliding off a
  // menu button does not start firing.
  leftOnInterface = onInterface;
}

void DeviceState::LeftUp(float x, float y) {
  pointerX = x;
  pointerY = y;
  // A release with no press before it is not reported.
  if (leftHeld) leftReleased = true;
  leftHeld = false;
}

void DeviceState::EndFrame() {
  // Has to be taken before leftPressed is cleared, or a click that began and ended within the
  // frame would be lost.
  leftDownInFrame = leftHeld || leftPressed;
  pressed.clear();
  leftPressed = leftReleased = false;
  motionX = motionY = 0;
}

bool OnInterface(const engine::RenderView& view, float x, float y, bool dialogUp) {
  if (dialogUp) return true;
  // Pictures, labels and disabled buttons do not catch the click, so it can still fire.
  for (const auto& e : view.interface)
    if ((e.kind == engine::ElementKind::Button || e.kind == engine::ElementKind::Slider) &&
        e.interactable && e.rect.Contains(x, y))
      return true;
  return false;
}

// Over a button, the pointer keeps its relative place inside it: x 150 on a button drawn from 100
// and 200 wide is a quarter across, so a logical rectangle from 40 and 80 wide gives 60. Elsewhere
// the point is scaled by the sizes: 960 of 1920 becomes 640 of 1280.
Vec2 LogicalPointer(const engine::World& world, const engine::RenderView& view, float logicalWidth,
                    float logicalHeight, float x, float y) {
  // The topmost button under the pointer: later elements are drawn over earlier ones.
  for (auto it = view.interface.rbegin(); it != view.interface.rend(); ++it) {
    if (it->kind != engine::ElementKind::Button || !it->rect.Contains(x, y)) continue;
    const engine::PixelRect r =
        engine::ResolveScreenRect(world, it->id, logicalWidth, logicalHeight);
    const float fx = it->rect.w > 0 ? (x - it->rect.x) / it->rect.w : 0.5f;
    const float fy = it->rect.h > 0 ? (y - it->rect.y) / it->rect.h : 0.5f;
    return {r.x + fx * r.w, r.y + fy * r.h};
  }
  return {view.width > 0 ? x * logicalWidth / view.width : x,
          view.height > 0 ? y * logicalHeight / view.height : y};
}

void InputMapper::Map(const DeviceState& device, engine::InputState& input) {
  auto down = [&](DeviceKey a, DeviceKey b) {
    return device.held.count(a) || device.held.count(b);
  };
  // Opposite keys cancel to 0, and D together with Right still gives 1.
  const float horizontal =
      float(down(DeviceKey::D, DeviceKey::Right)) - float(down(DeviceKey::A, DeviceKey::Left));
  const float vertical =
      float(down(DeviceKey::W, DeviceKey::Up)) - float(down(DeviceKey::S, DeviceKey::Down));
  // Emptied first, so an axis at rest is absent instead of keeping last frame's value.
  input.axes.clear();
  if (horizontal != 0) input.axes["Horizontal"] = horizontal;
  if (vertical != 0) input.axes["Vertical"] = vertical;
  // A free pointer is aiming at menus: moving it must not swing the view.
  if (input.cursorLocked) {
    if (device.motionX != 0) input.axes["Mouse X"] = device.motionX * kLookUnitsPerPixel;
    if (device.motionY != 0) input.axes["Mouse Y"] = -device.motionY * kLookUnitsPerPixel;
  }

  input.held.clear();
  input.pressed.clear();
  // A press counts even when the key or button came back up within the same frame.
  const bool use = device.held.count(DeviceKey::E) || device.pressed.count(DeviceKey::E);
  // The second argument is false on a fresh press, so letting go and pressing again within one
  // frame is not taken for one long hold.
  if (use) input.Hold("Use", useHeld_ && !device.pressed.count(DeviceKey::E));
  const bool fire = (device.leftHeld || device.leftPressed) && !device.leftOnInterface;
  if (fire) input.Hold("Fire", fireHeld_ && !device.leftPressed);
  // Remembered for the next call, which uses them to tell a continued hold from a new one.
  useHeld_ = use;
  fireHeld_ = fire;

  if (device.pressed.count(DeviceKey::Escape)) input.keysPressed.insert(Key::Escape);
  if (device.pressed.count(DeviceKey::Tab)) input.keysPressed.insert(Key::Tab);
  if (device.pressed.count(DeviceKey::P)) input.keysPressed.insert(Key::P);
}

}  // namespace fp::window
