#pragma once
// Draws the touch controls over the game's interface with Dear ImGui, in a context of
// its own that shares the interface's font atlas, so the game's interface pass stays
// exactly as the desktop window runs it.
#include <imgui.h>

#include "web/page/touch_controls.h"

namespace fp::web {

class TouchOverlay {
 public:
  /// Call while the interface's context is current (its atlas is shared).
  TouchOverlay();
  ~TouchOverlay();
  TouchOverlay(const TouchOverlay&) = delete;
  TouchOverlay& operator=(const TouchOverlay&) = delete;

  /// This frame's draw data, or null when the controls are hidden.
  const ImDrawData* Build(const TouchControls& touch, int width, int height);

 private:
  ImGuiContext* context_ = nullptr;
};

}  // namespace fp::web
