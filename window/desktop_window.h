#pragma once
// The desktop window: SDL2 for the window, its events and a GL context (GLES 3.0,
// else desktop GL 3.3 core: the renderer's shaders serve both). Offscreen pictures
// use SDL's offscreen video driver, which needs no display.
#include <SDL.h>

#include <string>

#include "window/render/gl.h"

namespace fp::window {

struct WindowOptions {
  int width = 1280, height = 720;
  bool offscreen = false;  ///< no display: pictures only
  bool fullscreen = false;
  std::string title = "fpmission";
};

class DesktopWindow {
 public:
  /// Opens the window and its context; throws std::runtime_error saying what failed.
  explicit DesktopWindow(const WindowOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  render::GlFlavor flavor() const { return flavor_; }
  /// Pixels of the picture (the drawable, which may be larger than the window).
  int width() const;
  int height() const;
  /// Window coordinates of events to picture pixels.
  float pixelScale() const;
  void ToggleFullscreen();
  void Swap() { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  render::GlFlavor flavor_ = render::GlFlavor::Es3;
};

}  // namespace fp::window
