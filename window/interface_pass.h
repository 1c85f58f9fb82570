#pragma once
// The game's interface drawn with Dear ImGui from the render view, and the pointer's
// clicks and drags handed back to the engine's interface event pass: a click on a
// button runs its call list after the next frame's per-frame hooks, as a script's
// click step does. The consent dialog and the reset question are real dialogs.
// Knows ImGui and the engine, not the window system: the browser page reuses it.
#include <imgui.h>

#include "engine/engine.h"
#include "engine/render_view.h"
#include "window/input_mapping.h"

namespace fp::window {

/// Where the pointer is and what its main button does, as the input events told it.
struct Pointer {
  bool present = false;  ///< inside the picture and not locked for looking
  float x = 0, y = 0;    ///< pixels, top-left origin
  bool down = false;     ///< main button (or a finger) held
};

/// The pointer as the interface sees it after a frame has played with `device`'s input
/// (after DeviceState::EndFrame), so that a click shorter than the frame still presses.
/// While `looking`, the cursor is locked for looking around and over nothing.
Pointer PointerAfterFrame(const DeviceState& device, bool looking);

class InterfacePass {
 public:
  /// Makes the ImGui context and loads the interface font (DejaVu Sans by default,
  /// FPMISSION_FONT overrides the file). Throws std::runtime_error if it cannot.
  InterfacePass();
  ~InterfacePass();
  InterfacePass(const InterfacePass&) = delete;
  InterfacePass& operator=(const InterfacePass&) = delete;

  /// Builds this frame's interface for `view`; clicks and drags are queued on `engine`.
  /// Call between frames; then draw ImGui::GetDrawData().
  void Run(engine::Engine& engine, const engine::RenderView& view, const Pointer& pointer,
           float seconds);

 private:
  void DrawElement(engine::Engine& engine, const engine::InterfaceElement& e, int index);
  void Dialogs(engine::Engine& engine, const engine::RenderView& view);
  /// Where a text sits in its element: its top-left corner, extent and pixel size.
  struct TextPlace {
    ImVec2 at, extent;
    float size;
  };
  TextPlace Place(const engine::InterfaceElement& e) const;
  void Text(const engine::InterfaceElement& e, ImU32 color);
  void BeginScreen(const ImGuiIO& io);
  /// Folds a veil of colour and opacity `veil` into what the screen has drawn so far.
  void VeilDrawnSoFar(glm::vec4 veil);

  ImFont* font_ = nullptr;
  ImGuiContext* context_ = nullptr;
  bool warm_ = false;
};

}  // namespace fp::window
