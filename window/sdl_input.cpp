/*
 * Translates SDL events into changes of the device state. Keys pass through a fixed table, and
 * mouse positions are scaled from window units to picture pixels before they are stored or tested
 * against the interface. Events with no case here change nothing.
 */
#include "window/sdl_input.h"

#include <optional>

namespace fp::window {

namespace {

// Works on scancodes, which name key positions, so W, A, S and D keep their places on any keyboard
// layout. A key outside the table gives nullopt, and both its press and its release are dropped.
std::optional<DeviceKey> KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W:
      return DeviceKey::W;
    case SDL_SCANCODE_A:
      return DeviceKey::A;
    case SDL_SCANCODE_S:
      return DeviceKey::S;
    case SDL_SCANCODE_D:
      return DeviceKey::D;
    case SDL_SCANCODE_UP:
      return DeviceKey::Up;
    case SDL_SCANCODE_DOWN:
      return DeviceKey::Down;
    case SDL_SCANCODE_LEFT:
      return DeviceKey::Left;
    case SDL_SCANCODE_RIGHT:
      return DeviceKey::Right;
    case SDL_SCANCODE_E:
      return DeviceKey::E;
    case SDL_SCANCODE_ESCAPE:
      return DeviceKey::Escape;
    case SDL_SCANCODE_TAB:
      return DeviceKey::Tab;
    case SDL_SCANCODE_P:
      return DeviceKey::P;
    case SDL_SCANCODE_F11:
      return DeviceKey::Fullscreen;
    case SDL_SCANCODE_F5:
      return DeviceKey::Reload;
    default:
      return std::nullopt;
  }
}

}  // namespace

void FeedEvent(const SDL_Event& e, DeviceState& device, float scale,
               const std::function<bool(float, float)>& onInterface) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is passed on as a flag, so the device state can tell a fresh press from a key
      // kept down.
      if (auto k = KeyOf(e.key.keysym.scancode)) device.KeyDown(*k, e.key.repeat != 0);
      break;
    case SDL_KEYUP:
      if (auto k = KeyOf(e.key.keysym.scancode)) device.KeyUp(*k);
      break;
    case SDL_MOUSEMOTION:
      // Only the position is scaled; the relative movement stays in SDL's units.
      device.PointerMoved(e.motion.x * scale, e.motion.y * scale, float(e.motion.xrel),
                          float(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        const float x = e.button.x * scale, y = e.button.y * scale;
        // The interface is asked at the moment of the press, with the same scaled point the device
        // receives.
        device.LeftDown(x, y, onInterface(x, y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) device.LeftUp(e.button.x * scale, e.button.y * scale);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) device.pointerInside = false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) device.held.clear();  // no stuck keys
      break;
    default:
      break;
  }
}

}  // namespace fp::window
