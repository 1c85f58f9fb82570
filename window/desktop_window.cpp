#include "window/desktop_window.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fp::window {

namespace {

SDL_GLContext TryContext(SDL_Window* w, int profile, int major, int minor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  return SDL_GL_CreateContext(w);
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& o) {
  if (o.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL complains about a missing runtime directory even offscreen, where none is used.
    if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("no window can be opened: ") + SDL_GetError());
  // Without a display SDL falls back to a driver that draws nowhere; a player would wait
  // at a window that never shows while the game plays. Asked for by name, it is meant.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!o.offscreen && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strstr(asked, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(
        "no window can be opened: no display was found (check DISPLAY or WAYLAND_DISPLAY); "
        "--offscreen plays without one");
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!o.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("no window can be opened: " + why);
  }
  context_ = TryContext(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
  if (!context_) {
    context_ = TryContext(window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    flavor_ = render::GlFlavor::Core33;
  }
  if (!context_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error("no OpenGL ES 3.0 or OpenGL 3.3 context: " + why);
  }
  // Vsync where there is one; the frame loop caps the rate itself for where there is not.
  SDL_GL_SetSwapInterval(1);
}

DesktopWindow::~DesktopWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

int DesktopWindow::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int DesktopWindow::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

float DesktopWindow::pixelScale() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return ww > 0 ? float(width()) / ww : 1.0f;
}

void DesktopWindow::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace fp::window
