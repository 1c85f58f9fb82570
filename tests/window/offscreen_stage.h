#pragma once
// Pictures of a test stage: one offscreen window for the whole test program, the
// renderer and the interface pass drawing an engine's scene into it.
#include <memory>

#include "engine/engine.h"
#include "window/desktop_window.h"
#include "window/interface_pass.h"
#include "window/render/picture.h"
#include "window/render/scene_renderer.h"
#include "window/render/ui_renderer.h"

namespace fp::test {

class OffscreenPainter {
 public:
  static constexpr int kWidth = 320, kHeight = 180;
  /// The painter shared by every test of the program.
  static OffscreenPainter& Shared();

  /// Takes the view of `engine` as it stands, runs the interface pass with `pointer`
  /// and draws it; returns the picture.
  render::Picture Paint(engine::Engine& engine, const window::Pointer& pointer = {});
  /// Runs the interface pass alone (clicks, drags) without drawing.
  void Touch(engine::Engine& engine, const window::Pointer& pointer);

 private:
  OffscreenPainter();
  std::unique_ptr<window::DesktopWindow> window_;
  std::unique_ptr<window::InterfacePass> interface_;
  std::unique_ptr<render::SceneRenderer> scene_;
  std::unique_ptr<render::UiRenderer> ui_;
};

}  // namespace fp::test
