#include "window/session.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "apps/run_options.h"
#include "engine/data_lock.h"
#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/render_view.h"
#include "engine/script.h"
#include "platform/random.h"
#include "window/input_mapping.h"
#include "window/interface_pass.h"
#include "window/render/picture.h"
#include "window/render/scene_renderer.h"
#include "window/render/ui_renderer.h"
#include "window/scene_reload.h"
#include "window/scripted_input.h"
#include "window/sdl_input.h"

namespace fp::window {

namespace fs = std::filesystem;
using engine::Engine;

namespace {

/// The system's address opener, when there is one on the PATH.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string dirs = path;
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / "xdg-open";
    std::error_code ec;
    if (!candidate.empty() && fs::exists(candidate, ec)) return candidate.string();
    start = end + 1;
  }
  return "";
}

/// Checks the picture against the golden one; writes it where asked. Returns the
/// exit status.
int FinishPicture(const render::Picture& picture, const SessionOptions& o) {
  if (o.expect.empty()) {
    if (!render::SavePng(picture, o.shotOut)) {
      std::cerr << "fpmission: " << o.shotOut << ": cannot be written\n";
      return 2;
    }
    return 0;
  }
  const render::Picture golden = render::LoadPng(o.expect);
  // Same bytes is the usual answer on one machine; the tolerance absorbs another
  // rasteriser's rounding.
  if (golden.rgba == picture.rgba) return 0;
  const render::Difference d = render::Compare(picture, golden, o.tolerance);
  if (d.sameSize && d.pixelsOff <= o.tolerancePixels) return 0;
  if (!o.shotOut.empty()) render::SavePng(picture, o.shotOut);
  if (!d.sameSize)
    std::cerr << fmt::format("fpmission: picture is {}x{}, {} is {}x{}\n", picture.width,
                             picture.height, o.expect, golden.width, golden.height);
  else
    std::cerr << fmt::format(
        "fpmission: picture differs from {}: {} pixels off by more than {} (worst {}){}\n",
        o.expect, d.pixelsOff, o.tolerance, d.worst,
        o.shotOut.empty() ? "" : "; written to " + o.shotOut);
  return 1;
}

}  // namespace

int RunSession(const SessionOptions& o, const std::vector<FrameSink*>& sinks) {
  std::shared_ptr<const engine::Build> build;  // shared by the engines, never copied
  std::optional<engine::Script> script;
  std::optional<ScriptedInput> scripted;
  std::optional<engine::Script> whole;  // the script as written, chained parts and all
  const bool picture = o.shotAt.has_value();
  try {
    build = std::make_shared<const engine::Build>(engine::ReadBuild(o.build));
    // Every scene and template is built unplayed first, as the headless runner does, so
    // a bad one is told now, naming its file, and not when play reaches it.
    engine::CheckBuildLoads(build);
    if (!o.script.empty()) {
      nlohmann::json json = engine::ReadJsonFile(o.script);
      whole.emplace(json, o.script);  // checks every step, names the file
      if (picture) {
        script = std::move(whole);
      } else {
        scripted.emplace(json, o.frameTime.value_or(whole->frameTime()), o.script);
        script.emplace(scripted->remainder(), o.script);
        script->WaitForOutsideInput(scripted->partsHeld());
      }
    }
  } catch (const engine::LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "fpmission: " << e.what() << "\n";
    return 2;
  }
  std::string start = o.scene;
  if (start.empty() && script) start = script->scene();
  if (start.empty()) start = build->scenes.front().name;
  if (build->IndexOf(start) < 0) {
    std::cerr << "fpmission: " << o.build << ": no scene named '" << start << "'\n";
    return 2;
  }
  // A script plays at its own frame time, as the headless runner plays it.
  std::optional<float> fixed = o.frameTime;
  if (!fixed && script) fixed = script->frameTime();
  if (!fixed && picture) fixed = 1.0f / 60.0f;
  std::optional<long> maxFrames = o.frames;
  if (picture) maxFrames = std::max(1L, long(std::ceil(*o.shotAt / *fixed - 1e-9)));
  if (!maxFrames && scripted) maxFrames = long(std::ceil(whole->lastStepTime(*fixed) / *fixed)) + 2;

  // One run at a time on a data folder, the window's as well as the headless runner's.
  const fs::path folder = app::DataDirectory(o.dataDir);
  engine::DataFolderLock lock = engine::DataFolderLock::Take(folder);
  if (!lock.message().empty()) std::cerr << "fpmission: " << lock.message() << "\n";
  if (lock.state() == engine::DataFolderLock::State::InUse) return 2;

  std::unique_ptr<DesktopWindow> window;
  try {
    WindowOptions wo = o.window;
    wo.offscreen = wo.offscreen || picture;
    window = std::make_unique<DesktopWindow>(wo);
  } catch (const std::exception& e) {
    std::cerr << "fpmission: " << e.what() << "\n";
    return 2;
  }
  std::unique_ptr<InterfacePass> interface;
  std::unique_ptr<render::SceneRenderer> sceneRenderer;
  std::unique_ptr<render::UiRenderer> uiRenderer;
  try {
    interface = std::make_unique<InterfacePass>();
    sceneRenderer = std::make_unique<render::SceneRenderer>(window->flavor());
    uiRenderer = std::make_unique<render::UiRenderer>(window->flavor());
  } catch (const std::exception& e) {
    std::cerr << "fpmission: " << e.what() << "\n";
    return 2;
  }

  const fs::path store = folder / "settings.db";
  if (o.freshData) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix, ec);
  }
  Random::Seed(script && script->seed() ? *script->seed() : 1);
  GlobalRegistry().ResetCounters();
  auto engine = std::make_unique<Engine>(build);
  engine->TrustCheckedScenes();  // CheckBuildLoads built every scene above
  std::string warning;
  engine->UseSettingsStore(engine::SettingsStore::Open(store, &warning));
  if (!warning.empty()) std::cerr << "fpmission: " << warning << "\n";
  // A player at a window is asked before one key deletes every stored setting; a
  // scripted run keeps the headless behaviour, so its trace is the runner's, unless the
  // script is a recording that was asked.
  const bool player = !picture && !scripted;
  engine->services().askBeforeDeletingAll = player || (script && script->asksBeforeReset());
  if (player) engine->services().opener = FindOpener();
  if (o.trace) engine->trace().SetOutput(&std::cout, engine::Trace::Format::Text);
  // What the script's expectations ask of the trace outlives the frames' events.
  if (script) script->WatchTrace(engine->trace());
  for (FrameSink* s : sinks) s->BeforeStart(*engine);
  try {
    engine->LoadSceneNow(start);
  } catch (const engine::LoadError& e) {
    std::cerr << "fpmission: " << e.message << "\n";
    return 2;
  }

  DeviceState device;
  InputMapper mapper;
  engine::RenderView view = engine::TakeRenderView(*engine, window->width(), window->height());
  long frame = 0;
  double clock = 0;
  int status = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = double(SDL_GetPerformanceFrequency());
  bool running = true;
  std::optional<bool> lookingNow;  ///< the cursor mode the window last set
  std::size_t partsPlanned = 0;    ///< parts of a chain whose input is planned
  double quantumCarry = 0;         ///< real time not yet played, when frame times are rounded
  while (running && (!maxFrames || frame < *maxFrames)) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (scripted) scripted->PushBefore(frame + 1, window->sdl(), view, window->pixelScale());
    const bool dialogUp = engine->services().dialogOpen || engine->services().deleteAllAsked;
    auto onInterface = [&](float x, float y) { return OnInterface(view, x, y, dialogUp); };
    for (SDL_Event e; SDL_PollEvent(&e);) {
      for (FrameSink* s : sinks) s->OnEvent(e);
      if (e.type == SDL_QUIT) running = false;
      FeedEvent(e, device, window->pixelScale(), onInterface);
    }
    if (!running) break;
    if (device.pressed.count(DeviceKey::Fullscreen)) window->ToggleFullscreen();
    // Only a player's F5 reloads: a scripted run must give the runner's trace, and a
    // recording has no reload in it to replay.
    if (device.pressed.count(DeviceKey::Reload) && player)
      std::cerr << "fpmission: " << ReloadScene(*engine, o.build).message << "\n";
    mapper.Map(device, engine->input());
    if (player) {
      // The engine finds the button under the pointer for pointer-enter lists, in the
      // logical screen's pixels; a pointer locked for looking is over nothing.
      const bool free = !(engine->input().cursorLocked && !dialogUp);
      const auto& config = engine->build().config;
      if (free && device.pointerInside)
        engine->input().pointer =
            LogicalPointer(engine->world(), view, float(config.screenWidth),
                           float(config.screenHeight), device.pointerX, device.pointerY);
      else
        engine->input().pointer.reset();
    }

    const double elapsed = double(frameStart - last) / ticks;
    last = frameStart;
    float dt = fixed ? *fixed : std::min(float(elapsed), o.maxFrameTime);
    if (!fixed && o.frameQuantum > 0) {
      // Whole quanta as decimals read back exactly ("0.017"), never a zero frame.
      const double perSecond = std::round(1.0 / o.frameQuantum);
      quantumCarry += dt;
      dt = float(std::max(1.0, std::round(quantumCarry * perSecond)) / perSecond);
      quantumCarry -= dt;
    }
    if (script) {
      script->BeforeFrame(*engine, frame + 1, clock);
      // A chain's part that began in this frame: its input follows from the next one.
      if (scripted)
        for (; partsPlanned < script->partStarts().size(); ++partsPlanned)
          scripted->BeginPart(partsPlanned, script->partStarts()[partsPlanned]);
      if (script->stopRequested()) break;
      if (script->restartRequested())
        std::cerr << "fpmission: a restart step is played only by `fpmission run`\n";
    }
    for (FrameSink* s : sinks) s->BeforeFrame(*engine);
    ++frame;
    engine->Step(dt);
    clock += dt;
    if (script) script->AfterFrame(*engine, clock);
    engine->input().EndFrame();
    device.EndFrame();
    for (FrameSink* s : sinks) s->AfterFrame(*engine, dt);
    // Told events are forgotten, as in the headless runner, so an evening's play keeps
    // its memory flat.
    engine->trace().DropEvents();
    if (engine->services().quitRequested) running = false;

    // The cursor follows the game: locked for looking in play, free over menus.
    const bool look = engine->input().cursorLocked && !dialogUp;
    if (player && lookingNow != look) {
      lookingNow = look;
      // Relative mode hides the pointer and keeps it in the window (it fails
      // offscreen, where there is no pointer to hold).
      SDL_SetRelativeMouseMode(look ? SDL_TRUE : SDL_FALSE);
      SDL_ShowCursor(look ? SDL_DISABLE : SDL_ENABLE);
    }

    view = engine::TakeRenderView(*engine, window->width(), window->height());
    interface->Run(*engine, view, PointerAfterFrame(device, look), dt);
    const bool shootNow = picture && frame == *maxFrames;
    if (!picture || shootNow) {
      sceneRenderer->Draw(view);
      uiRenderer->Draw(ImGui::GetDrawData(), view.width, view.height);
    }
    if (shootNow) status = FinishPicture(render::ReadScreen(view.width, view.height), o);
    if (picture) continue;
    window->Swap();
    if (!fixed || !scripted) {
      // Offscreen and under Xvfb no vsync holds the loop back: cap it.
      const double spent = double(SDL_GetPerformanceCounter() - frameStart) / ticks;
      const double budget = 1.0 / std::max(1, o.fps);
      if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000));
    }
  }
  std::string error;
  const bool stored = engine->settings().Commit(&error);
  if (!stored)
    std::cerr << "fpmission: stored settings not written: " << error
              << "; the changes of this run are lost\n";
  if (script) {
    for (const std::string& f : script->failures()) std::cerr << "FAILED " << f << "\n";
    if (!script->failures().empty() && status == 0) status = 1;
  }
  if (picture && frame < *maxFrames && status == 0) {
    std::cerr << fmt::format("fpmission: the run ended at {:.2f} s, before the picture\n", clock);
    status = 1;
  }
  // Lost progress outweighs a failed expectation, as in the headless runner.
  return stored ? status : 3;
}

}  // namespace fp::window
