// The game in a browser page: the same frame loop, renderer, interface and input
// mapping as the desktop window, run one frame per animation frame of the page.
// Only the glue differs: the canvas and its size, touch, the IndexedDB-backed data
// folder, addresses opened in a new tab, and Quit going back to the title.
//
// The page's address may ask for a scripted run (the browser tests use it):
//   ?script=NAME   plays content/scripts/NAME.json at its frame time, as fast as it goes,
//                  its steps driving the input layer as `fpmission run` plays them
//   &trace=1       prints the trace to the console, as `fpmission run --trace`
//   &fresh=1       starts with no stored settings
//   ?scene=NAME    starts at that scene of the build instead of the first
//   &measure=1     waits for the GPU at the end of each frame, so the frame's time
//                  includes its drawing (scripts/web-performance.sh)
//   &until=SECONDS stops there, playing at a fixed frame time (the script's, else 1/60 s),
//                  as `fpmission-window shot` does for a picture
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "apps/game_registry.h"
#include "apps/kit_steps.h"
#include "engine/data_lock.h"
#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/render_view.h"
#include "engine/script.h"
#include "platform/random.h"
#include "web/page/page_sound.h"
#include "web/page/pointer_lock.h"
#include "web/page/touch_controls.h"
#include "web/page/touch_overlay.h"
#include "window/input_mapping.h"
#include "window/interface_pass.h"
#include "window/render/gl.h"
#include "window/render/scene_renderer.h"
#include "window/render/ui_renderer.h"
#include "window/sdl_input.h"

namespace fp::web {

namespace {

using engine::Engine;
namespace fs = std::filesystem;

constexpr const char* kBuild = "/content/build.json";
constexpr const char* kDataFolder = "/data";
constexpr const char* kStore = "/data/settings.db";
// No more pixels than twice the 1280 x 720 reference each way: a phone's 3x screen
// gets its full sharpness, a large desktop screen does not pay for more.
constexpr double kMaxPixelsWide = 2560, kMaxPixelsHigh = 1440;

std::map<std::string, std::string> QueryOptions() {
  std::map<std::string, std::string> out;
  std::string q = emscripten_run_script_string("location.search");
  if (!q.empty() && q[0] == '?') q.erase(0, 1);
  for (std::size_t start = 0; start < q.size();) {
    std::size_t end = q.find('&', start);
    if (end == std::string::npos) end = q.size();
    std::string pair = q.substr(start, end - start);
    std::size_t eq = pair.find('=');
    out[pair.substr(0, eq)] = eq == std::string::npos ? "1" : pair.substr(eq + 1);
    start = end + 1;
  }
  return out;
}

/// A script name from the address names a file of content/scripts and nothing else.
bool IsPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

/// A notice for the player's console that is not an error (the page's tests count
/// errors as failures).
void Notice(const std::string& text) {
  EM_ASM({ console.warn(UTF8ToString($0)); }, ("fpmission: " + text).c_str());
}

double CssWidth() {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  return w;
}

/// How many of the picture's pixels one CSS pixel of the page is, across; the page's
/// tests speak CSS pixels.
double PixelsPerCss(int pictureWidth) { return double(pictureWidth) / std::max(1.0, CssWidth()); }

struct PixelSize {
  int width, height;
};

/// The canvas's CSS size times the device pixel ratio, within the cap.
PixelSize CanvasPixels() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  cssW = std::max(1.0, cssW);
  cssH = std::max(1.0, cssH);
  const double cap = std::max(1.0, std::min(kMaxPixelsWide / cssW, kMaxPixelsHigh / cssH));
  const double scale = std::min(emscripten_get_device_pixel_ratio(), cap);
  return {int(std::lround(cssW * scale)), int(std::lround(cssH * scale))};
}

class Page {
 public:
  int Start();
  void Frame();
  int StoredInt(const char* key) const {
    return engine_ ? engine_->settings().GetInt(key).value_or(-1) : -1;
  }
  std::string ElementCentre(const std::string& name) const;

 private:
  bool StartEngine();
  bool PlayOneFrame(float dt);
  void ReadDevices();
  void AfterFrame();
  void RunInterface(float dt);
  void ReportResetQuestion() const;
  void Draw();
  void Finish(int status);

  std::shared_ptr<const engine::Build> build_;  // shared by the engines, never copied
  std::string start_;
  std::optional<engine::Script> script_;
  std::optional<long> maxFrames_;
  float fixed_ = 0;
  bool trace_ = false;
  bool measure_ = false;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  PixelSize size_{1280, 720};
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<window::InterfacePass> interface_;
  std::unique_ptr<render::SceneRenderer> sceneRenderer_;
  std::unique_ptr<render::UiRenderer> uiRenderer_;
  std::unique_ptr<TouchOverlay> overlay_;
  std::unique_ptr<PageSound> sound_;  ///< a player's run only: scripted runs stay silent
  PointerLock pointerLock_;
  window::DeviceState device_;
  window::InputMapper mapper_;
  TouchControls touch_;
  engine::RenderView view_;
  long frame_ = 0;
  double clock_ = 0, last_ = 0;
  long commitsSeen_ = 0;
  std::size_t addressesSeen_ = 0;
  bool drawnOnce_ = false, done_ = false, touched_ = false;
};

int Page::Start() {
  std::map<std::string, std::string> q = QueryOptions();
  trace_ = q.count("trace") > 0;
  measure_ = q.count("measure") > 0;
  std::string scriptFile;
  if (q.count("script")) {
    if (!IsPlainName(q["script"])) {
      std::cerr << "fpmission: no script named '" << q["script"] << "'\n";
      return 2;
    }
    scriptFile = "/content/scripts/" + q["script"] + ".json";
  }
  try {
    build_ = std::make_shared<const engine::Build>(engine::ReadBuild(kBuild));
    if (!scriptFile.empty()) {
      engine::Script whole(engine::ReadJsonFile(scriptFile), scriptFile);
      fixed_ = whole.frameTime();
      maxFrames_ = long(std::ceil(whole.lastStepTime(fixed_) / fixed_)) + 2;
      script_.emplace(std::move(whole));
    }
  } catch (const engine::LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "fpmission: " << e.what() << "\n";
    return 2;
  }
  start_ = script_ && !script_->scene().empty() ? script_->scene() : build_->scenes.front().name;
  if (q.count("scene")) start_ = q["scene"];
  if (q.count("until")) {
    const double until = std::atof(q["until"].c_str());
    if (fixed_ <= 0) fixed_ = 1.0f / 60.0f;
    maxFrames_ = std::max(1L, long(std::ceil(until / fixed_ - 1e-9)));
  }
  if (build_->IndexOf(start_) < 0) {
    std::cerr << "fpmission: " << kBuild << ": no scene named '" << start_ << "'\n";
    return 2;
  }

  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "fpmission: no canvas: " << SDL_GetError() << "\n";
    return 2;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  size_ = CanvasPixels();
  window_ = SDL_CreateWindow("fpmission", 0, 0, size_.width, size_.height, SDL_WINDOW_OPENGL);
  context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
  if (!context_) {
    std::cerr << "fpmission: no WebGL 2: " << SDL_GetError() << "\n";
    return 2;
  }
  try {
    interface_ = std::make_unique<window::InterfacePass>();
    sceneRenderer_ = std::make_unique<render::SceneRenderer>(render::GlFlavor::Es3);
    uiRenderer_ = std::make_unique<render::UiRenderer>(render::GlFlavor::Es3);
    overlay_ = std::make_unique<TouchOverlay>();
  } catch (const std::exception& e) {
    std::cerr << "fpmission: " << e.what() << "\n";
    return 2;
  }

  // Two tabs of the game share the browser's storage, and nothing there can tell one
  // from the other: said once, as the runner says it of a folder without locks.
  Notice(engine::DataFolderLock::Unsupported(kDataFolder, "the browser's storage").message());
  // A player hears the game; a scripted run plays as the headless runner, silent.
  if (!script_) sound_ = std::make_unique<PageSound>(*build_);
  if (q.count("fresh")) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(std::string(kStore) + suffix, ec);
  }
  GlobalRegistry().ResetCounters();
  if (!StartEngine()) return 2;
  touch_.SetScreen(float(size_.width), float(size_.height));
  // A phone shows its controls from the start; elsewhere the first touch brings them.
  touched_ = EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
  last_ = emscripten_get_now();
  return 0;
}

/// A fresh engine on the stored settings, at the start scene; again after a script's
/// restart step, which ends one process run and begins the next as `fpmission run` does.
bool Page::StartEngine() {
  engine_.reset();
  // A script's seed, as the runner and the window take it, or a recording made with
  // another seed would replay differently here.
  Random::Seed(script_ && script_->seed() ? *script_->seed() : 1);
  engine_ = std::make_unique<Engine>(build_);
  std::string warning;
  engine_->UseSettingsStore(engine::SettingsStore::Open(kStore, &warning));
  if (!warning.empty()) std::cerr << "fpmission: " << warning << "\n";
  // As in the window: a player is asked before one key deletes every stored setting; a
  // scripted run keeps the headless behaviour, so its trace is the runner's, unless the
  // script is a recording that was asked (its answer is one of its steps).
  engine_->services().askBeforeDeletingAll = !script_ || script_->asksBeforeReset();
  if (trace_) engine_->trace().SetOutput(&std::cout, engine::Trace::Format::Text);
  // What the script's expectations ask of the trace outlives the frames' events.
  if (script_) script_->WatchTrace(engine_->trace());
  if (sound_) PageSound::Listen(*engine_);
  try {
    engine_->LoadSceneNow(start_);
  } catch (const engine::LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return false;
  }
  commitsSeen_ = engine_->settings().commits();
  addressesSeen_ = 0;
  view_ = engine::TakeRenderView(*engine_, size_.width, size_.height);
  return true;
}

void Page::Frame() {
  if (done_) return;
  const PixelSize now = CanvasPixels();
  if (now.width != size_.width || now.height != size_.height) {
    size_ = now;
    SDL_SetWindowSize(window_, size_.width, size_.height);
    emscripten_set_canvas_element_size("#canvas", size_.width, size_.height);
    touch_.SetScreen(float(size_.width), float(size_.height));
  }
  const double t = emscripten_get_now();
  const float real = float(std::min(0.1, (t - last_) / 1000.0));  // a stall plays as 0.1 s
  last_ = t;
  if (fixed_ > 0) {
    // A scripted run plays at its own frame time, as many frames as fit in a moment.
    while (emscripten_get_now() - t < 25)
      if (!PlayOneFrame(fixed_)) break;
  } else {
    PlayOneFrame(real);
  }
  Draw();
  if (measure_) glFinish();
  // The frame's time (play, and drawing when measured), for docs/performance.md.
  EM_ASM({ Module.fpFrameMs&& Module.fpFrameMs.push($0); }, emscripten_get_now() - t);
  EM_ASM(Module.fpAfterFrame && Module.fpAfterFrame());  // the page's tests act between frames
}

bool Page::PlayOneFrame(float dt) {
  if (script_) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }  // the script is the only input
    script_->BeforeFrame(*engine_, frame_ + 1, clock_);
    if (script_->stopRequested()) {
      Finish(script_->failures().empty() ? 0 : 1);
      return false;
    }
    if (script_->restartRequested()) {
      std::string error;
      engine_->settings().Commit(&error);
      GlobalRegistry().ResetCounters();
      if (!StartEngine()) Finish(2);
      return !done_;
    }
  } else {
    ReadDevices();
  }
  ++frame_;
  engine_->Step(dt);
  clock_ += dt;
  if (script_) {
    script_->AfterFrame(*engine_, clock_);
  } else {
    engine_->input().EndFrame();
    device_.EndFrame();
  }
  AfterFrame();
  // Told events are forgotten, as in the headless runner, so a long play in a tab keeps
  // its memory flat.
  engine_->trace().DropEvents();
  if (done_) return false;
  if (sound_) sound_->AfterFrame(*engine_);
  view_ = engine::TakeRenderView(*engine_, size_.width, size_.height);
  RunInterface(dt);
  if (maxFrames_ && frame_ >= *maxFrames_) {
    Finish(!script_ || script_->failures().empty() ? 0 : 1);
    return false;
  }
  return true;
}

/// The player's keys, mouse and fingers into the input layer, before the frame.
void Page::ReadDevices() {
  const bool dialogUp = engine_->services().dialogOpen || engine_->services().deleteAllAsked;
  const bool play = engine_->input().cursorLocked && !dialogUp;
  touch_.SetShown(play && touched_);
  const double now = emscripten_get_now();
  if (pointerLock_.Follow(play, touched_, now)) {
    device_.KeyDown(window::DeviceKey::Escape, false);
    device_.KeyUp(window::DeviceKey::Escape);
  }
  auto onInterface = [&](float x, float y) { return window::OnInterface(view_, x, y, dialogUp); };
  for (SDL_Event e; SDL_PollEvent(&e);) {
    switch (e.type) {
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && !e.key.repeat &&
            !pointerLock_.EscapeKey(now))
          break;  // the browser's unlock, already played as Escape
        window::FeedEvent(e, device_, 1.0f, onInterface);
        break;
      case SDL_FINGERDOWN:
        touched_ = true;
        touch_.SetShown(play);
        touch_.FingerDown(long(e.tfinger.fingerId), e.tfinger.x * size_.width,
                          e.tfinger.y * size_.height);
        break;
      case SDL_FINGERMOTION:
        touch_.FingerMoved(long(e.tfinger.fingerId), e.tfinger.x * size_.width,
                           e.tfinger.y * size_.height);
        break;
      case SDL_FINGERUP:
        touch_.FingerUp(long(e.tfinger.fingerId));
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches come again as mouse events: in play the controls have them already,
        // in menus they are the taps that press the interface's buttons.
        if (e.motion.which == SDL_TOUCH_MOUSEID && touch_.shown()) break;
        window::FeedEvent(e, device_, 1.0f, onInterface);
        break;
      default:
        window::FeedEvent(e, device_, 1.0f, onInterface);
        break;
    }
  }
  mapper_.Map(device_, engine_->input());
  touch_.Apply(engine_->input());
}

void Page::AfterFrame() {
  auto& services = engine_->services();
  // The frame committed stored settings: put them in IndexedDB before anything else
  // can close the tab.
  if (engine_->settings().commits() != commitsSeen_) {
    commitsSeen_ = engine_->settings().commits();
    EM_ASM(Module.fpSync && Module.fpSync());
  }
  // The runtime opened only addresses that passed its checks; each gets a new tab.
  for (; addressesSeen_ < services.openedAddresses.size(); ++addressesSeen_) {
    if (script_) continue;
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); },
           services.openedAddresses[addressesSeen_].c_str());
  }
  if (!services.quitRequested) return;
  // A script ends at Quit, as the runner does; a player cannot have the page close
  // itself, so Quit goes back to the title.
  if (script_) {
    Finish(script_->failures().empty() ? 0 : 1);
    return;
  }
  services.quitRequested = false;
  try {
    engine_->LoadSceneNow(build_->scenes.front().name);
  } catch (const engine::LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
  }
}

// Every frame, drawn or not: clicks reach the game through the interface pass.
void Page::RunInterface(float dt) {
  const bool dialogUp = engine_->services().dialogOpen || engine_->services().deleteAllAsked;
  const bool look = engine_->input().cursorLocked && !dialogUp;
  interface_->Run(*engine_, view_, window::PointerAfterFrame(device_, look), dt);
  ReportResetQuestion();
}

/// For the page's tests: whether the reset question is up, and where its answers are
/// (CSS pixels). The dialog is the window's: its two buttons, 160 pixels wide, on its
/// last row.
void Page::ReportResetQuestion() const {
  const ImGuiWindow* w =
      engine_->services().deleteAllAsked ? ImGui::FindWindowByName("Reset progress?") : nullptr;
  if (!w || !w->WasActive) {
    EM_ASM(Module.fpResetAnswers = null);
    return;
  }
  const ImGuiStyle& style = ImGui::GetStyle();
  const float css = float(PixelsPerCss(size_.width));
  const float y = w->Pos.y + w->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2;
  const float yes = w->Pos.x + style.WindowPadding.x + 80;
  const float no = yes + 160 + style.ItemSpacing.x;
  // The parentheses keep the macro from splitting the JS at its commas.
  EM_ASM(
      {
        Module.fpResetAnswers = ({yes : [ $0, $2 ], no : [ $1, $2 ]});
      },
      yes / css, no / css, y / css);
}

std::string Page::ElementCentre(const std::string& name) const {
  const double css = PixelsPerCss(size_.width);
  for (const auto& e : view_.interface)
    if (e.object == name)
      return std::to_string((e.rect.x + e.rect.w / 2) / css) + " " +
             std::to_string((e.rect.y + e.rect.h / 2) / css);
  return "";
}

void Page::Draw() {
  sceneRenderer_->Draw(view_);
  if (const ImDrawData* ui = ImGui::GetDrawData()) uiRenderer_->Draw(ui, view_.width, view_.height);
  if (const ImDrawData* controls = overlay_->Build(touch_, view_.width, view_.height))
    uiRenderer_->Draw(controls, view_.width, view_.height);
  if (!drawnOnce_) {
    drawnOnce_ = true;
    EM_ASM(Module.fpFirstFrame && Module.fpFirstFrame());
    // Music and long clips were left out of the first download; a silent run never
    // plays them.
    if (sound_) PageSound::FetchLateClips();
  }
  // For the page's tests: how far the game is, and where the controls are in CSS pixels.
  const TouchLayout& l = touch_.layout();
  const double css = PixelsPerCss(size_.width);
  EM_ASM({ Module.fpReport($0, $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13); }, frame_,
         touch_.shown() ? 1 : 0, l.stick.x / css, l.stick.y / css, l.stick.r / css, l.use.x / css,
         l.use.y / css, l.use.r / css, l.fire.x / css, l.fire.y / css, l.fire.r / css,
         l.pause.x / css, l.pause.y / css, l.pause.r / css);
}

void Page::Finish(int status) {
  done_ = true;
  if (script_)
    for (const std::string& f : script_->failures()) std::cerr << "FAILED " << f << "\n";
  std::string error;
  if (!engine_->settings().Commit(&error))
    std::cerr << "fpmission: settings not stored: " << error << "\n";
  EM_ASM(Module.fpSync && Module.fpSync());
  std::cout << "fpmission: script finished, status " << status << std::endl;
  EM_ASM({ Module.fpStatus = $0; }, status);
}

Page* page = nullptr;

}  // namespace

/// A stored integer setting, or -1 when there is none (the page's tests read progress).
int StoredInt(const char* key) { return page ? page->StoredInt(key) : -1; }

}  // namespace fp::web

extern "C" EMSCRIPTEN_KEEPALIVE int fp_stored_int(const char* key) {
  return fp::web::StoredInt(key);
}

/// "X Y", the centre of the interface element of scene object `name` in CSS pixels,
/// or "" when it is not on screen (the page's tests click it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* fp_element_centre(const char* name) {
  static std::string answer;
  answer = fp::web::page ? fp::web::page->ElementCentre(name) : "";
  return answer.c_str();
}

int main() {
  fp::app::RegisterGame(fp::GlobalRegistry());
  fp::app::RegisterKitSteps();
  fp::web::page = new fp::web::Page();
  const int status = fp::web::page->Start();
  if (status != 0) {
    EM_ASM(
        {
          Module.fpStatus = $0;
          Module.fpFailed&& Module.fpFailed();
        },
        status);
    return status;
  }
  emscripten_set_main_loop([] { fp::web::page->Frame(); }, 0, false);
  return 0;
}
