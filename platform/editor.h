#pragma once
// Editor support: whether the game is being played, and gizmo drawing.
#include "platform/maths.h"

namespace fp {

namespace Editor {
/// False while a level is open without being played (edit mode).
bool IsPlaying();
}  // namespace Editor

namespace Gizmos {
void SetColor(Color c);
/// A wire box with this centre and size, in world units, in the current colour.
void DrawWireCube(Vec3 center, Vec3 size);
}  // namespace Gizmos

}  // namespace fp
