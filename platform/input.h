#pragma once
// The touch and keyboard input layer: named buttons and axes, keys, the cursor.
// Device-neutral: the headless runner's input script drives it; a window could too.
#include <string_view>

namespace fp {

enum class Key { Escape, Tab, P };

namespace Input {
/// Whether the named button ("Use", "Fire") is held in this frame.
bool Held(std::string_view button);
/// Whether the named button went down in this frame.
bool Pressed(std::string_view button);
/// The named axis ("Mouse X", "Mouse Y", "Horizontal", "Vertical"), usually in [-1, 1].
float Axis(std::string_view axis);
/// Whether the key was pressed in this frame.
bool KeyPressed(Key key);
void SetCursorLocked(bool locked);
void SetCursorVisible(bool visible);
bool CursorLocked();
bool CursorVisible();
}  // namespace Input

}  // namespace fp
