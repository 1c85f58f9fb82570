/*
 * Draws test scenes into a single hidden window of 320 by 180 pixels, created on first use and
 * kept until the program ends. Each call makes its engine current and takes a fresh view of it, so
 * several engines can take turns. The interface pass comes before the drawing because the UI
 * renderer consumes the ImGui draw data last produced.
 */
#include "tests/window/offscreen_stage.h"

#include "engine/render_view.h"

namespace fp::test {

OffscreenPainter& OffscreenPainter::Shared() {
  static OffscreenPainter painter;
  return painter;
}

OffscreenPainter::OffscreenPainter() {
  window::WindowOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.offscreen = true;
  // The window must exist first, since both renderers are built from its flavor.
  window_ = std::make_unique<window::DesktopWindow>(o);
  interface_ = std::make_unique<window::InterfacePass>();
  scene_ = std::make_unique<render::SceneRenderer>(window_->flavor());
  ui_ = std::make_unique<render::UiRenderer>(window_->flavor());
}

void OffscreenPainter::Touch(engine::Engine& engine, const window::Pointer& pointer) {
  engine.MakeCurrent();
  engine::RenderView view = engine::TakeRenderView(engine, kWidth, kHeight);
  interface_->Run(engine, view, pointer, 1.0f / 60);
}

render::Picture OffscreenPainter::Paint(engine::Engine& engine, const window::Pointer& pointer) {
  engine.MakeCurrent();
  engine::RenderView view = engine::TakeRenderView(engine, kWidth, kHeight);
  interface_->Run(engine, view, pointer, 1.0f / 60);
  scene_->Draw(view);
  ui_->Draw(ImGui::GetDrawData(), kWidth, kHeight);
  return render::ReadScreen(kWidth, kHeight);
}

}  // namespace fp::test
